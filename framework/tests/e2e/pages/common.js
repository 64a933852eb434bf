// Helpers of the test pages: report a finding, and settle a promise into a plain record.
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
