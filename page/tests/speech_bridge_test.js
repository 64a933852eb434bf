"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");

const { plain, kPlatformDomain, kPlatformHost, createPage, fakeApi, settle } = require("./fake_page.js");

const kOrigin = `https://${kPlatformHost}`;
const kPanel = `${kOrigin}/app/sanevo`;

// A window that posted a message and collects what is posted back to it.
function asker() {
  const received = [];
  return { received, postMessage: (message, targetOrigin) => received.push({ message: plain(message), targetOrigin }) };
}

function speechPage(available = true, options = {}) {
  const api = fakeApi(available);
  const page = createPage({ href: kPanel, api, ...options });
  return { page, api, commands: () => api.calls.map((call) => call.command) };
}

async function send(page, data, origin = kOrigin, source = null) {
  page.dispatch({ data, origin, source });
  await settle();
}

test("the bridge marks the document once", () => {
  const { page } = speechPage();
  assert.equal(page.window.__TOVIK_DESKTOP_BRIDGE_INSTALLED__, true);
  assert.equal(page.window.__TOVIK_DESKTOP__, true);
  page.run();
  assert.equal(page.listeners.length, 1);
});

test("a ping is answered with a pong to its source when speech is there", async () => {
  const { page, api } = speechPage(true);
  const source = asker();
  await send(page, { type: "tovik.tts.ping" }, kOrigin, source);
  assert.deepEqual(source.received, [{ message: { type: "tovik.tts.pong" }, targetOrigin: kOrigin }]);
  await send(page, { type: "tovik.tts.ping" });
  assert.deepEqual(page.posted, [{ to: "self", message: { type: "tovik.tts.pong" }, targetOrigin: kOrigin }]);
  assert.deepEqual(api.calls, [{ command: "tts_available", args: {} }], "the probe runs once");
});

test("messages are filtered by shape, prefix and type", async () => {
  const { page, api } = speechPage(true);
  const ignored = [null, undefined, 0, "", "tovik.tts.ping", {}, { type: 5 }, { type: "tovik.ttsx.ping" },
                   { type: "other.tts.ping" }, { type: "TOVIK.TTS.PING" }, { type: "tovik.tts.pause" },
                   { type: "tovik.tts.pong" }, [], { type: ["tovik.tts.ping"] }];
  for (const data of ignored) await send(page, data);
  assert.deepEqual(api.calls, []);
  assert.deepEqual(page.posted, []);
});

test("only trusted origins are heard", async (t) => {
  const cases = [
    // [sender origin, document origin, trusted]
    [kOrigin, kOrigin, true],
    [`https://${kPlatformDomain}`, kOrigin, true],
    [`http://x.y.${kPlatformDomain}:8080`, kOrigin, true],
    ["http://localhost:5173", kOrigin, true],
    ["https://localhost", kOrigin, true],
    ["http://127.0.0.1:8000", kOrigin, true],
    ["https://other.example", kOrigin, false],
    [`https://${kPlatformDomain}.other.example`, kOrigin, false],
    [`https://x${kPlatformDomain}`, kOrigin, false],
    ["https://127.0.0.2", kOrigin, false],
    ["null", kOrigin, false],
    ["", kOrigin, false],
    ["https://other.example", "https://other.example", true],
    ["null", "null", true],
  ];
  for (const [origin, own, trusted] of cases) {
    await t.test(`${origin} to a document of ${own}`, async () => {
      const { page } = speechPage(true, { origin: own });
      const source = asker();
      await send(page, { type: "tovik.tts.ping" }, origin, source);
      const expected = origin === "null" ? "*" : origin;
      assert.deepEqual(source.received, trusted ? [{ message: { type: "tovik.tts.pong" }, targetOrigin: expected }] : []);
    });
  }
});

test("speak forwards the trimmed text with the language and rate defaults", async (t) => {
  const cases = [
    // [message fields, forwarded arguments or null]
    [{ text: "سلام" }, { text: "سلام", lang: "fa-IR", rate: 1 }],
    [{ text: "  hello\n", lang: "en-US", rate: 2 }, { text: "hello", lang: "en-US", rate: 2 }],
    [{ text: "x", lang: "", rate: 0.5 }, { text: "x", lang: "", rate: 0.5 }],
    [{ text: "x", rate: 2.5 }, { text: "x", lang: "fa-IR", rate: 1 }],
    [{ text: "x", rate: 0 }, { text: "x", lang: "fa-IR", rate: 1 }],
    [{ text: "x", rate: -1 }, { text: "x", lang: "fa-IR", rate: 1 }],
    [{ text: "x", rate: "1.5" }, { text: "x", lang: "fa-IR", rate: 1 }],
    [{ text: "x", rate: NaN }, { text: "x", lang: "fa-IR", rate: 1 }],
    [{ text: "x", rate: Infinity }, { text: "x", lang: "fa-IR", rate: 1 }],
    [{ text: "x", rate: 0.01 }, { text: "x", lang: "fa-IR", rate: 0.01 }],
    [{ text: "x", lang: 5 }, { text: "x", lang: "fa-IR", rate: 1 }],
    [{ text: "-w" }, { text: "-w", lang: "fa-IR", rate: 1 }],
    [{ text: " \t\r\n\u00a0\u2028 " }, null],
    [{ text: "" }, null],
    [{ text: 42 }, null],
    [{}, null],
  ];
  for (const [fields, forwarded] of cases) {
    await t.test(JSON.stringify(fields), async () => {
      const { page, api } = speechPage(true);
      await send(page, { type: "tovik.tts.speak", ...fields });
      const speak = api.calls.filter((call) => call.command === "tts_speak").map((call) => call.args);
      assert.deepEqual(speak, forwarded ? [forwarded] : []);
      assert.deepEqual(page.posted, [], "speak is never answered");
    });
  }
});

test("speak cuts the text to 400 code units before trimming", async () => {
  const { page, api } = speechPage(true);
  await send(page, { type: "tovik.tts.speak", text: "a".repeat(1000) });
  await send(page, { type: "tovik.tts.speak", text: " ".repeat(400) + "words after the limit" });
  await send(page, { type: "tovik.tts.speak", text: " ".repeat(10) + "b".repeat(500) });
  const texts = api.calls.filter((call) => call.command === "tts_speak").map((call) => call.args.text);
  assert.deepEqual(texts, ["a".repeat(400), "b".repeat(390)]);
});

test("speak never splits a surrogate pair at the cut", async () => {
  const { page, api } = speechPage(true);
  const emoji = "\u{1F600}";
  await send(page, { type: "tovik.tts.speak", text: "a".repeat(399) + emoji + "b" });
  await send(page, { type: "tovik.tts.speak", text: "a".repeat(398) + emoji + "b" });
  await send(page, { type: "tovik.tts.speak", text: "a".repeat(399) + emoji });
  const texts = api.calls.filter((call) => call.command === "tts_speak").map((call) => call.args.text);
  assert.deepEqual(texts, ["a".repeat(399), "a".repeat(398) + emoji, "a".repeat(399)]);
});

test("without native speech nothing is forwarded and pings stay unanswered", async () => {
  for (const available of [false, () => Promise.reject(new Error("refused")), () => null, () => ({ then: 5 }),
                           0, ""]) {
    const { page, commands } = speechPage(available);
    const source = asker();
    await send(page, { type: "tovik.tts.ping" }, kOrigin, source);
    await send(page, { type: "tovik.tts.speak", text: "x" });
    await send(page, { type: "tovik.tts.stop" });
    assert.deepEqual(source.received, []);
    assert.deepEqual(commands(), ["tts_available"], String(available));
  }
});

test("stop is forwarded only once the probe said yes", async () => {
  const { page, api, commands } = speechPage(true);
  await send(page, { type: "tovik.tts.stop" });
  assert.deepEqual(commands(), [], "stop starts no probe");
  await send(page, { type: "tovik.tts.ping" });
  await send(page, { type: "tovik.tts.stop" });
  assert.deepEqual(api.calls, [{ command: "tts_available", args: {} }, { command: "tts_stop", args: {} }]);
});

test("messages while the first probe is pending are dropped", async () => {
  let answer;
  const { page, commands } = speechPage(() => new Promise((resolve) => { answer = resolve; }));
  const source = asker();
  await send(page, { type: "tovik.tts.ping" }, kOrigin, source);
  await send(page, { type: "tovik.tts.ping" }, kOrigin, source);
  await send(page, { type: "tovik.tts.speak", text: "early" });
  answer(true);
  await settle();
  assert.equal(source.received.length, 1, "only the first ping, whose probe it was, is answered");
  await send(page, { type: "tovik.tts.speak", text: "late" });
  assert.deepEqual(commands(), ["tts_available", "tts_speak"]);
});

test("the page API object is looked up at every call", async () => {
  const page = createPage({ href: kPanel });
  const api = fakeApi(true);
  page.window.__DESKTOP_SHELL__ = api;
  const source = asker();
  await send(page, { type: "tovik.tts.ping" }, kOrigin, source);
  assert.equal(source.received.length, 1);
  const later = fakeApi(true);
  page.window.__DESKTOP_SHELL__ = later;
  await send(page, { type: "tovik.tts.speak", text: "x" });
  assert.deepEqual(later.calls.map((call) => call.command), ["tts_speak"]);
});

test("a missing or broken page API makes the probe say no, without throwing", async () => {
  const apis = [undefined, null, {}, { core: null }, { core: {} }, { core: { invoke: "no" } },
                { core: { invoke() { throw new Error("boom"); } } },
                { get core() { throw new Error("boom"); } }];
  for (const api of apis) {
    const page = createPage({ href: kPanel, api });
    const source = asker();
    await send(page, { type: "tovik.tts.ping" }, kOrigin, source);
    await send(page, { type: "tovik.tts.speak", text: "x" });
    assert.deepEqual(source.received, []);
  }
});

test("nothing throws into the page", async () => {
  const { page } = speechPage(true);
  const hostile = [
    { get type() { throw new Error("getter"); } },
    { type: "tovik.tts.speak", get text() { throw new Error("getter"); } },
    Object.create(null),
  ];
  for (const data of hostile) {
    assert.doesNotThrow(() => page.dispatch({ data, origin: kOrigin, source: null }));
  }
  const gone = { postMessage() { throw new Error("the window is closed"); } };
  assert.doesNotThrow(() => page.dispatch({ data: { type: "tovik.tts.ping" }, origin: kOrigin, source: gone }));
  let unhandled = 0;
  const count = () => { unhandled += 1; };
  process.on("unhandledRejection", count);
  await settle();
  await settle();
  process.off("unhandledRejection", count);
  assert.equal(unhandled, 0);
});
