// The fallback route's relay, in the top frame's isolated world only: hands calls that the
// page could not send as requests to the host, and the host's replies back to the page.
(function () {
  'use strict';
  const handler = window.webkit.messageHandlers['@MESSAGE_HANDLER@'];
  document.addEventListener('@RELAY_CALL_EVENT@', (event) => {
    let call;
    try { call = JSON.parse(event.detail); } catch (error) { return; }
    handler.postMessage(call).then((reply) => {
      if (reply.dropped) return;  // the host answers nothing to a wrong key or a call already run
      reply.id = call.id;
      document.dispatchEvent(new CustomEvent('@RELAY_REPLY_EVENT@', { detail: JSON.stringify(reply) }));
    });
  });
})();
