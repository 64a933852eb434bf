// What the probe pages and the driven page share: wait for the page API, call a command, post a finding.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function pageApi() {
  const started = Date.now();
  while (!window.__DESKTOP_SHELL__ && Date.now() - started < 5000) await sleep(20);
}

async function call(command, args) {
  try {
    return { ok: await window.__DESKTOP_SHELL__.core.invoke(command, args) };
  } catch (error) {
    return { err: typeof error === "string" ? error : String(error) };
  }
}

// keepalive: a finding posted just before the page is navigated away still arrives.
function post(key, value) {
  return fetch("/__result/" + key, { method: "POST", keepalive: true, body: JSON.stringify(value) });
}
