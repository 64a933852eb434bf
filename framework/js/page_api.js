// The page API: one object on the page's global object with the command function,
// events and application information.
(function () {
  'use strict';
  const ipc = window.__DESKTOP_SHELL_IPC__;
  if (!ipc || Object.prototype.hasOwnProperty.call(window, '__DESKTOP_SHELL__')) return;
  // Taken before any page script runs, as the invoke machinery does.
  const apply = Reflect.apply;
  const promiseThen = Promise.prototype.then;
  const errorConsole = console;
  const reportError = console.error;
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;

  function invoke(command, args = {}, options) {
    return ipc.invoke(command, args, options);
  }

  // Registers at once and tells the host; the returned function ends the subscription.
  function listen(event, handler, options) {
    const target = options && options.target !== undefined ? options.target : null;
    const id = ipc.register(handler);
    const registered = invoke('plugin:event|listen', { event, target, handler: id });
    apply(promiseThen, registered, [undefined, (error) => {
      ipc.unregister(id);
      apply(reportError, errorConsole, ['event.listen(' + event + '):', error]);
    }]);
    return function unlisten() {
      ipc.unregister(id);
      return invoke('plugin:event|unlisten', { event, eventId: id });
    };
  }

  function once(event, handler, options) {
    let unlisten = null;
    unlisten = listen(event, (received) => {
      unlisten();
      handler(received);
    }, options);
    return unlisten;
  }

  function emit(event, payload) {
    return invoke('plugin:event|emit', { event, payload: payload === undefined ? null : payload });
  }

  function emitTo(target, event, payload) {
    return invoke('plugin:event|emit_to', { target, event, payload: payload === undefined ? null : payload });
  }

  defineProperty(window, '__DESKTOP_SHELL__', {
    value: freeze({
      core: freeze({ invoke }),
      event: freeze({ listen, once, emit, emitTo }),
      app: freeze({
        name: () => invoke('plugin:app|name'),
        version: () => invoke('plugin:app|version'),
        identifier: () => invoke('plugin:app|identifier'),
        toolkitVersion: () => invoke('plugin:app|toolkit_version'),
      }),
    }),
    enumerable: false, configurable: false, writable: false,
  });
})();
