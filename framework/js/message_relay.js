// This frame's relay, in the isolated world desktop-shell-relay that the page's scripts cannot
// reach, injected into every frame; the one holder of the invoke key. It takes the calls that
// the invoke machinery dispatches on this frame's document (and nothing else: no window
// messages, so a frame reaches its own relay only), sends each to the host and hands the
// replies back. A small call goes as a message, carrying the caller that this world reads
// from its own frame; a large one as a request on the channel scheme, whose Origin the engine
// sets. Either way the host decides on the call before it reads the body.
(function () {
  'use strict';
  const handler = window.webkit.messageHandlers['@MESSAGE_HANDLER@'];
  const invokeKey = '@INVOKE_KEY@';
  const channelBase = '@CHANNEL_BASE@';
  const largeBody = @LARGE_BODY@;
  const replyEvent = '@RELAY_REPLY_EVENT@';
  const notSent = JSON.stringify('@NOT_SENT@');

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  // Both routes answer "" for a call the host drops (a wrong key, a call already run),
  // else "1" or "0" and the outcome as JSON text.
  function viaMessage(callId, command, body) {
    const bytes = typeof body !== 'string';
    // Read now, in this world: the document that holds this relay, whatever its page did.
    const origin = self.origin;
    return handler.postMessage([command, invokeKey, callId, origin, bytes ? 'bytes' : 'json',
                                bytes ? toBase64(body) : body]);
  }

  function viaRequest(callId, command, body) {
    const bytes = typeof body !== 'string';
    return fetch(channelBase + encodeURIComponent(command), {
      method: 'POST',
      body,
      headers: {
        'Content-Type': bytes ? 'application/octet-stream' : 'application/json',
        '@INVOKE_KEY_HEADER@': invokeKey,
        '@CALL_ID_HEADER@': callId,
      },
    }).then((response) => {
      if (response.status === 204) return '';
      return response.text().then((text) => (response.ok ? '1' : '0') + text);
    });
  }

  document.addEventListener('@RELAY_CALL_EVENT@', (event) => {
    const call = event.detail;
    if (!Array.isArray(call) || call.length !== 3) return;
    const callId = call[0];
    const command = call[1];
    const body = call[2];
    if (typeof callId !== 'string' || typeof command !== 'string') return;
    if (typeof body !== 'string' && !(body instanceof Uint8Array)) return;
    const size = typeof body === 'string' ? body.length : body.byteLength;
    const sent = size < largeBody ? viaMessage(callId, command, body) : viaRequest(callId, command, body);
    // A call that could not be sent settles all the same, rejected.
    sent.then((reply) => reply, () => '0' + notSent).then((reply) => {
      if (reply === '') return;
      document.dispatchEvent(new CustomEvent(replyEvent, { detail: callId + reply }));
    });
  });
})();
