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
  function viaMessage(call, bytes) {
    // Read now, in this world: the document that holds this relay, whatever its page did.
    // The caller and the key lead, so nothing the page wrote can pass for them.
    const head = self.origin + '\n' + invokeKey + '\n';
    return handler.postMessage(bytes ? head + 'b' + call[0] + '\n' + call[1] + '\n' + toBase64(call[2]) : head + 'j' + call);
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
        // The length in bytes where every character is one byte, as in JSON of base64 text.
        '@BODY_SIZE_HEADER@': String(bytes ? body.byteLength : body.length),
      },
    }).then((response) => {
      if (response.status === 204) return '';
      return response.text().then((text) => (response.ok ? '1' : '0') + text);
    });
  }

  // A call is a message event with the JSON text as its data and "<call id>\n<command>" as
  // its last event id, or a custom event with the list [call id, command, bytes].
  document.addEventListener('@RELAY_CALL_EVENT@', (event) => {
    let callId;
    let sent;
    if (event instanceof MessageEvent) {
      const head = event.lastEventId;
      const text = event.data;
      const idEnd = head.indexOf('\n');
      if (idEnd < 0 || typeof text !== 'string') return;
      callId = head.slice(0, idEnd);
      sent = text.length < largeBody ? viaMessage(head + '\n' + text, false)
                                     : viaRequest(callId, head.slice(idEnd + 1), text);
    } else {
      const call = event.detail;
      if (!Array.isArray(call) || call.length !== 3) return;
      if (typeof call[0] !== 'string' || typeof call[1] !== 'string' || !(call[2] instanceof Uint8Array)) return;
      callId = call[0];
      sent = call[2].byteLength < largeBody ? viaMessage(call, true) : viaRequest(callId, call[1], call[2]);
    }
    const forward = (reply) => {
      if (reply !== '') document.dispatchEvent(new CustomEvent(replyEvent, { detail: callId + reply }));
    };
    // A call that could not be sent settles all the same, rejected.
    sent.then(forward, () => forward('0' + notSent));
  });
})();
