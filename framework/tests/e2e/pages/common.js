// Helpers of the test pages: report a finding, settle a promise into a plain record, and
// make raw calls on either route.
const shell = window.__DESKTOP_SHELL__;
function report(key, value) {
  return fetch('https://app.tovik.ir/__result/' + key, {method: 'POST', body: JSON.stringify(value)});
}
function settle(promise) {
  return promise.then((value) => ({ok: value}), (error) => ({err: error}));
}
// A raw call on the channel with a chosen key: what the page gets back.
async function rawCall(command, key) {
  const headers = {'Content-Type': 'application/json'};
  if (key !== undefined) headers['Desktop-Invoke-Key'] = key;
  const response = await fetch('desktop-channel://localhost/' + command, {method: 'POST', headers, body: '{}'});
  return {status: response.status, body: await response.text()};
}
async function waitFor(path) {
  for (let i = 0; i < 400; i++) {
    const response = await fetch('https://app.tovik.ir' + path);
    if (response.ok) return response.json();
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('no ' + path);
}
// A fresh call id as the invoke machinery makes them: 32 lower-case hex digits.
function newCallId() {
  return Array.from(crypto.getRandomValues(new Uint8Array(16)), (b) => b.toString(16).padStart(2, '0')).join('');
}
// The call event the invoke machinery dispatches for `call`, the text
// "<call id>\n<command>\n<JSON text>".
function callEvent(call) {
  const commandEnd = call.indexOf('\n', call.indexOf('\n') + 1);
  return new MessageEvent('__desktop_shell_relay_call',
      {lastEventId: call.slice(0, commandEnd), data: call.slice(commandEnd + 1)});
}
// Hands `call`, the text "<call id>\n<command>\n<JSON text>", to this frame's relay as the
// invoke machinery does: the reply, if one came within 1.5 s, as {answered, ok, value}.
function relayCall(call) {
  const callId = call.slice(0, call.indexOf('\n'));
  return new Promise((resolve) => {
    document.addEventListener('__desktop_shell_relay_reply', (event) => {
      if (event.detail.slice(0, callId.length) !== callId) return;
      const reply = event.detail.slice(callId.length);
      resolve({answered: true, ok: reply[0] === '1', value: JSON.parse(reply.slice(1))});
    });
    document.dispatchEvent(callEvent(call));
    setTimeout(() => resolve({answered: false}), 1500);
  });
}
// The next call of JSON text that the invoke machinery hands to the relay, as the text
// "<call id>\n<command>\n<JSON text>".
function nextRelayedCall() {
  return new Promise((resolve) => document.addEventListener('__desktop_shell_relay_call',
      (event) => resolve(event.lastEventId + '\n' + event.data), {once: true}));
}
// The promise's outcome as a plain record, or "unsettled" when it has none within `ms`.
function settleWithin(promise, ms) {
  return Promise.race([settle(promise), new Promise((resolve) => setTimeout(() => resolve('unsettled'), ms))]);
}
