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
// Hands `call` to the relay as the invoke machinery would: its reply, if one came within 1.5 s.
function relayCall(call) {
  return new Promise((resolve) => {
    document.addEventListener('__desktop_shell_relay_reply', (event) => {
      const reply = JSON.parse(event.detail);
      if (reply.id === call.id) resolve({answered: true, reply});
    });
    document.dispatchEvent(new CustomEvent('__desktop_shell_relay_call', {detail: JSON.stringify(call)}));
    setTimeout(() => resolve({answered: false}), 1500);
  });
}
// The next call the invoke machinery hands to the relay, as it sent it.
function nextRelayedCall() {
  return new Promise((resolve) => document.addEventListener('__desktop_shell_relay_call',
      (event) => resolve(JSON.parse(event.detail)), {once: true}));
}
