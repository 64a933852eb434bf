// The framework's invoke machinery in the page's own world, in every frame: hands page calls
// to this frame's relay and settles them with its replies, and delivers host events. It holds
// no invoke key and sends nothing to the host itself. It runs before any script of the page
// and keeps its own hold of every built-in it uses, so that a page that replaces them still
// calls, and calls as itself: the relay, not this script, tells the host who is calling.
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__DESKTOP_SHELL_IPC__')) return;
  const callEvent = '@RELAY_CALL_EVENT@';
  const replyEvent = '@RELAY_REPLY_EVENT@';

  const apply = Reflect.apply;
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;
  const assign = Object.assign;
  const getterOf = (prototype, name) => Object.getOwnPropertyDescriptor(prototype, name).get;
  const dispatchEvent = EventTarget.prototype.dispatchEvent;
  const addEventListener = EventTarget.prototype.addEventListener;
  const NewCustomEvent = CustomEvent;
  const NewMessageEvent = MessageEvent;
  const eventDetail = getterOf(CustomEvent.prototype, 'detail');
  const stringify = JSON.stringify;
  const parseJson = JSON.parse;
  const NewPromise = Promise;
  const NewMap = Map;
  const mapGet = Map.prototype.get;
  const mapSet = Map.prototype.set;
  const mapDelete = Map.prototype.delete;
  const randomValues = Crypto.prototype.getRandomValues;
  const randomSource = crypto;
  const Bytes = Uint8Array;
  const Words = Uint32Array;
  const isView = ArrayBuffer.isView;
  const bufferLength = getterOf(ArrayBuffer.prototype, 'byteLength');
  const objectTag = Object.prototype.toString;
  const TypedArray = Object.getPrototypeOf(Uint8Array.prototype);
  const copyInto = TypedArray.set;
  const typedView = [getterOf(TypedArray, 'buffer'), getterOf(TypedArray, 'byteOffset'),
                     getterOf(TypedArray, 'byteLength')];
  const dataView = [getterOf(DataView.prototype, 'buffer'), getterOf(DataView.prototype, 'byteOffset'),
                    getterOf(DataView.prototype, 'byteLength')];
  const sliceText = String.prototype.slice;
  const errorConsole = console;
  const reportError = console.error;
  const page = document;
  const hexDigits = '0123456789abcdef';

  // The bytes of an ArrayBuffer or a view, copied into a buffer of their own (a view's buffer
  // may be far larger than the view); null for any other value.
  function bytesOf(value) {
    let parts;
    if (isView(value)) {
      try {
        parts = [apply(typedView[0], value, []), apply(typedView[1], value, []), apply(typedView[2], value, [])];
      } catch (notTyped) {
        parts = [apply(dataView[0], value, []), apply(dataView[1], value, []), apply(dataView[2], value, [])];
      }
    } else {
      // Only what says it is a buffer is tried as one: a try that fails throws, and a throw
      // costs a plain object's call some microseconds.
      if (apply(objectTag, value, []) !== '[object ArrayBuffer]') return null;
      try {
        parts = [value, 0, apply(bufferLength, value, [])];
      } catch (notBuffer) {
        return null;
      }
    }
    const copy = new Bytes(parts[2]);
    apply(copyInto, copy, [new Bytes(parts[0], parts[1], parts[2])]);
    return copy;
  }

  // 128 random bits as 32 lower-case hex digits.
  function newCallId() {
    const words = apply(randomValues, randomSource, [new Words(4)]);
    let id = '';
    for (let i = 0; i < 4; i++) {
      for (let shift = 28; shift >= 0; shift -= 4) id += hexDigits[(words[i] >>> shift) & 15];
    }
    return id;
  }

  const pending = new NewMap();

  // A reply is the call id, "1" (fulfilled) or "0" (rejected), and the outcome as JSON text.
  apply(addEventListener, page, [replyEvent, (event) => {
    const reply = apply(eventDetail, event, []);
    if (typeof reply !== 'string' || reply.length < 33) return;
    const callId = apply(sliceText, reply, [0, 32]);
    const settle = apply(mapGet, pending, [callId]);
    if (settle === undefined) return;
    apply(mapDelete, pending, [callId]);
    settle(reply[32] === '1', apply(sliceText, reply, [33]));
  }]);

  function invoke(command, args, options) {
    void options;
    const body = args === undefined ? {} : args;
    return new NewPromise((resolve, reject) => {
      const callId = newCallId();
      const bytes = typeof body === 'object' && body !== null ? bytesOf(body) : null;
      let sent = bytes;
      if (sent === null) {
        const text = stringify(body);
        sent = typeof text === 'string' ? text : '';
      }
      apply(mapSet, pending, [callId, (ok, text) => {
        let value = null;
        try { value = text === '' ? null : parseJson(text); } catch (notJson) { value = text; }
        (ok ? resolve : reject)(value);
      }]);
      // Texts pass to the relay's world as they are, where a list is copied: so JSON text
      // goes as a message event's data, with "<call id>\n<command>" as its last event id
      // (joined into one text, a large body would be copied whole when the relay splits it).
      const call = bytes === null
                       ? new NewMessageEvent(callEvent, { data: sent, lastEventId: callId + '\n' + command })
                       : new NewCustomEvent(callEvent, { detail: [callId, '' + command, bytes] });
      apply(dispatchEvent, page, [call]);
    });
  }

  const handlers = new NewMap();
  // Every frame counts from its own random start, so that the host can tell the handlers
  // of a web view's frames apart.
  let nextId = apply(randomValues, randomSource, [new Words(1)])[0] * 0x100000 + 1;

  function register(handler) {
    const id = nextId++;
    apply(mapSet, handlers, [id, handler]);
    return id;
  }

  function unregister(id) {
    apply(mapDelete, handlers, [id]);
  }

  function deliver(ids, event) {
    for (let i = 0; i < ids.length; i++) {
      const id = ids[i];
      const handler = apply(mapGet, handlers, [id]);
      if (handler) {
        try { handler(assign({}, event, { id })); } catch (error) { apply(reportError, errorConsole, [error]); }
      }
    }
  }

  defineProperty(window, '__DESKTOP_SHELL_IPC__', {
    value: freeze({ invoke, register, unregister, deliver }),
    enumerable: false, configurable: false, writable: false,
  });
})();
