// The framework's invoke machinery, in every frame: carries page calls to the host and
// delivers host events. The host fills in the run-time values below before injection.
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__DESKTOP_SHELL_IPC__')) return;
  const invokeKey = '@INVOKE_KEY@';
  const channelBase = '@CHANNEL_BASE@';
  const relayCallEvent = '@RELAY_CALL_EVENT@';
  const relayReplyEvent = '@RELAY_REPLY_EVENT@';

  const handlers = new Map();
  const relayed = new Map();
  // Every frame counts from its own random start, so that the host can tell the handlers
  // of a web view's frames apart.
  let nextId = crypto.getRandomValues(new Uint32Array(1))[0] * 0x100000 + 1;

  function isBytes(args) {
    return args instanceof ArrayBuffer || ArrayBuffer.isView(args);
  }

  function asUint8(args) {
    return args instanceof ArrayBuffer ? new Uint8Array(args)
                                       : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
  }

  function settleFromText(ok, text, resolve, reject) {
    let value = null;
    try { value = text === '' ? null : JSON.parse(text); } catch (error) { value = text; }
    (ok ? resolve : reject)(value);
  }

  // A call the host dropped (wrong key, or already run) is answered 204 and settles nothing.
  // A failed request goes the fallback route with the same call id: the host runs a call
  // whose request did arrive (the page navigated before the reply) only once.
  function viaRequest(callId, command, args, resolve, reject, fallback) {
    const bytes = isBytes(args);
    fetch(channelBase + encodeURIComponent(command), {
      method: 'POST',
      body: bytes ? args : JSON.stringify(args),
      headers: {
        'Content-Type': bytes ? 'application/octet-stream' : 'application/json',
        'Desktop-Invoke-Key': invokeKey,
        'Desktop-Call-Id': callId,
      },
    }).then((response) => {
      if (response.status === 204) return;
      response.text().then((text) => settleFromText(response.ok, text, resolve, reject), reject);
    }, fallback);
  }

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  // The fallback: a message through the top frame's relay, which only the top frame has.
  function viaRelay(callId, command, args, resolve, reject) {
    const id = nextId++;
    relayed.set(id, { resolve, reject });
    const call = { id, callId, command, key: invokeKey };
    if (isBytes(args)) call.bytes = toBase64(asUint8(args));
    else call.json = JSON.stringify(args);
    document.dispatchEvent(new CustomEvent(relayCallEvent, { detail: JSON.stringify(call) }));
  }

  document.addEventListener(relayReplyEvent, (event) => {
    let reply;
    try { reply = JSON.parse(event.detail); } catch (error) { return; }
    const pending = relayed.get(reply.id);
    if (!pending) return;
    relayed.delete(reply.id);
    settleFromText(reply.ok, reply.text, pending.resolve, pending.reject);
  });

  function invoke(command, args, options) {
    void options;
    const body = args === undefined ? {} : args;
    const callId = Array.from(crypto.getRandomValues(new Uint32Array(4)), (n) => n.toString(16)).join('-');
    return new Promise((resolve, reject) => {
      viaRequest(callId, command, body, resolve, reject, () => viaRelay(callId, command, body, resolve, reject));
    });
  }

  function register(handler) {
    const id = nextId++;
    handlers.set(id, handler);
    return id;
  }

  function unregister(id) {
    handlers.delete(id);
  }

  function deliver(ids, event) {
    for (const id of ids) {
      const handler = handlers.get(id);
      if (handler) {
        try { handler(Object.assign({}, event, { id })); } catch (error) { console.error(error); }
      }
    }
  }

  Object.defineProperty(window, '__DESKTOP_SHELL_IPC__', {
    value: Object.freeze({ invoke, register, unregister, deliver }),
    enumerable: false, configurable: false, writable: false,
  });
})();
