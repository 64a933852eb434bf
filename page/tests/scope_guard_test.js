"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");

const { kPlatformHost, kStartAddress, memoryStorage, createPage } = require("./fake_page.js");

const kOrigin = `https://${kPlatformHost}`;
const kLauncher = `${kOrigin}/`;
const kBounceKey = "tovik.scope.bounce";

test("scopeTarget", async (t) => {
  const scopeTarget = createPage().window.__tkScopeTarget;
  const start = `${kOrigin}/app/sanevo`;
  const cases = [
    // [address, referrer, expected]
    [`${kOrigin}/`, "", start],
    [`${kOrigin}/index.html`, "", start],
    [`${kOrigin}/index.htm`, "", start],
    [`${kOrigin}/home`, "", start],
    [`${kOrigin}`, "", start],
    [`${kOrigin}/app/sanevo`, `${kOrigin}/`, ""],
    [`${kOrigin}/app/sanevo/x`, `${kOrigin}/`, ""],
    [`${kOrigin}/app/sanevo?x=1#y`, `${kOrigin}/`, ""],
    [`${kOrigin}/app/sanevox`, "", ""],
    [`${kOrigin}/app/sanevox`, `${kOrigin}/home`, start],
    [`${kOrigin}/app/sanevox`, `${kOrigin}/app/other`, ""],
    [`${kOrigin}/?auth=1&next=/app/other`, "", ""],
    [`${kOrigin}/?ticket=`, "", ""],
    [`${kOrigin}/?next`, "", ""],
    [`${kOrigin}/?redirect=x`, "", ""],
    [`${kOrigin}/?share=`, "", ""],
    [`${kOrigin}/?tovik_sso=1`, "", ""],
    [`${kOrigin}/?signin=`, "", ""],
    [`${kOrigin}/?login=`, "", ""],
    [`${kOrigin}/home?x=1&ticket=abc`, "", ""],
    [`${kOrigin}/photos`, "", ""],
    [`${kOrigin}/app/other`, "", ""],
    [`${kOrigin}/photos`, `${kOrigin}/`, start],
    [`${kOrigin}/app/other`, `${kOrigin}/index.html`, start],
    [`${kOrigin}/photos`, `https://other.example/`, ""],
    [`${kOrigin}/photos`, `${kOrigin}:8443/`, ""],
    [`${kOrigin}/photos`, `http://${kPlatformHost}/`, ""],
    [`${kOrigin}/photos`, "not an address", ""],
    [`${kOrigin}/photos`, "/", ""],
    [`${kOrigin}/INDEX.HTML`, "", ""],
    [`${kOrigin}/home/`, "", ""],
    [`${kOrigin}/Home`, "", ""],
    [`https://other.example/`, "", ""],
    [`http://${kPlatformHost}/`, "", ""],
    [`${kOrigin}:8443/`, "", ""],
    ["/", "", ""],
    ["not an address", "", ""],
  ];
  for (const [address, referrer, expected] of cases) {
    await t.test(`${address} from ${JSON.stringify(referrer)}`, () => {
      assert.equal(scopeTarget(start, address, referrer), expected);
    });
  }

  await t.test("writes the start address out as the URL parser does", () => {
    assert.equal(scopeTarget(`HTTPS://${kPlatformHost.toUpperCase()}/app/sanevo?a=1`, `${kOrigin}/`, ""),
                 `${kOrigin}/app/sanevo?a=1`);
    assert.equal(scopeTarget(kStartAddress, `${kOrigin}/`, ""), kStartAddress);
  });

  await t.test("needs a start address that is a panel page", () => {
    const starts = [`${kOrigin}/`, `${kOrigin}/app/`, `${kOrigin}/apps/sanevo`, `${kOrigin}/x/app/sanevo`,
                    `${kOrigin}/app/browser`, `${kOrigin}/app/browser/x`, "/app/sanevo", "", "sanevo"];
    for (const startAddress of starts) {
      assert.equal(scopeTarget(startAddress, `${kOrigin}/`, ""), "", startAddress);
    }
  });

  await t.test("leaves the sign-in hand-off address alone", () => {
    const handoff = `${kOrigin}/api/sso/session?ticket=abc&next=%2Fapp%2Fsanevo`;
    assert.equal(scopeTarget(kStartAddress, handoff, `${kOrigin}/`), "");
  });

  await t.test("compares opaque origins as different", () => {
    assert.equal(scopeTarget("foo:/app/sanevo", "bar:/", ""), "");
    assert.equal(scopeTarget("foo:/app/sanevo", "foo:/", ""), "");
    assert.equal(scopeTarget("foo://h/app/sanevo", "foo://h/", ""), "");
  });
});

test("the guard bounces a launcher page back to the start address", () => {
  const page = createPage({ href: kLauncher, now: 50_000 });
  assert.deepEqual(page.replaced, [kStartAddress]);
  assert.equal(page.window.sessionStorage.getItem(kBounceKey), '{"n":1,"t":50000}');
  assert.equal(page.window.__TK_SCOPE_GUARD__, true);
});

test("the guard follows a launcher referrer and leaves other pages alone", () => {
  assert.deepEqual(createPage({ href: `${kOrigin}/app/other`, referrer: `${kOrigin}/home` }).replaced,
                   [kStartAddress]);
  assert.deepEqual(createPage({ href: `${kOrigin}/app/other` }).replaced, []);
  assert.deepEqual(createPage({ href: kStartAddress, referrer: kLauncher }).replaced, []);
});

test("the bounce limit holds within 15000 ms of the latest bounce", async (t) => {
  const storage = memoryStorage();
  const bounceAt = (now) => createPage({ href: kLauncher, storage, now }).replaced.length;

  assert.equal(bounceAt(100_000), 1);
  assert.equal(bounceAt(110_000), 1);
  assert.equal(bounceAt(124_999), 1);
  assert.equal(storage.getItem(kBounceKey), '{"n":3,"t":124999}');
  assert.equal(bounceAt(139_998), 0);
  await t.test("a refused bounce leaves the record as it is", () => {
    assert.equal(storage.getItem(kBounceKey), '{"n":3,"t":124999}');
  });
  await t.test("15000 ms after the latest bounce counting starts again", () => {
    assert.equal(bounceAt(139_999), 1);
    assert.equal(storage.getItem(kBounceKey), '{"n":1,"t":139999}');
  });
});

test("a stored record is read by its n and t", () => {
  const cases = [
    // [stored, bounces, stored afterwards]
    ['{"n":2,"t":999000}', true, '{"n":3,"t":1000000}'],
    ['{"n":2.9,"t":999000}', true, '{"n":3,"t":1000000}'],
    ['{"n":3,"t":999000}', false, '{"n":3,"t":999000}'],
    ['{"n":3,"t":985000}', true, '{"n":1,"t":1000000}'],
    ['{"n":5,"t":2000000}', false, '{"n":5,"t":2000000}'],
    ['{"n":"3","t":999000}', true, '{"n":1,"t":1000000}'],
    ['{"n":3,"t":"999000"}', true, '{"n":1,"t":1000000}'],
    ["[3]", true, '{"n":1,"t":1000000}'],
    ["null", true, '{"n":1,"t":1000000}'],
    ["", true, '{"n":1,"t":1000000}'],
  ];
  for (const [stored, bounces, after] of cases) {
    const storage = memoryStorage({ [kBounceKey]: stored });
    const page = createPage({ href: kLauncher, storage, now: 1_000_000 });
    assert.equal(page.replaced.length, bounces ? 1 : 0, stored);
    assert.equal(storage.getItem(kBounceKey), after, stored);
  }
});

test("without usable session storage the tkb query key counts the bounces", () => {
  const broken = () => memoryStorage({ [kBounceKey]: "{not json" });
  const cases = [
    // [address, storage, where the guard goes]
    [kLauncher, broken(), `${kStartAddress}&tkb=1`],
    [`${kLauncher}?tkb=1`, broken(), `${kStartAddress}&tkb=2`],
    [`${kLauncher}?tkb=2`, broken(), null],
    [`${kLauncher}?x=1&tkb=7`, broken(), null],
    [`${kLauncher}?xtkb=5`, broken(), `${kStartAddress}&tkb=1`],
    [kLauncher, "throws", `${kStartAddress}&tkb=1`],
    [`${kLauncher}#&tkb=1`, "throws", `${kStartAddress}&tkb=2`],
    [kLauncher, { getItem: () => null, setItem: () => { throw new Error("QuotaExceededError"); } },
     `${kStartAddress}&tkb=1`],
  ];
  for (const [href, storage, target] of cases) {
    const page = createPage({ href, storage });
    assert.deepEqual(page.replaced, target ? [target] : [], href);
  }
});

test("the fallback replaces an existing tkb in the start address", () => {
  const page = createPage({ href: `${kLauncher}?tkb=1`, storage: "throws",
                            panelUrl: `${kOrigin}/app/sanevo?tkb=9&a=b c` });
  assert.deepEqual(page.replaced, [`${kOrigin}/app/sanevo?tkb=2&a=b+c`]);
});

test("the guard does nothing in a sub-frame, but publishes __tkScopeTarget there", () => {
  const page = createPage({ href: kLauncher, framed: true });
  assert.deepEqual(page.replaced, []);
  assert.equal(typeof page.window.__tkScopeTarget, "function");
  assert.equal(page.window.__TK_SCOPE_GUARD__, true);
});

test("the guard does nothing without a start address", () => {
  for (const panelUrl of [undefined, "", 42, null]) {
    const page = createPage({ href: kLauncher, panelUrl });
    assert.deepEqual(page.replaced, [], String(panelUrl));
  }
});

test("the guard installs once per document", () => {
  const page = createPage({ href: kLauncher });
  page.run();
  assert.deepEqual(page.replaced, [kStartAddress]);
});

test("a referrer that cannot be read counts as none", () => {
  const page = createPage({ href: `${kOrigin}/photos` });
  Object.defineProperty(page.window.document, "referrer", { get() { throw new Error("no"); } });
  page.window.__TK_SCOPE_GUARD__ = false;
  assert.doesNotThrow(() => page.run());
  assert.deepEqual(page.replaced, []);
});

test("a failing location does not throw into the page", () => {
  const page = createPage({ href: `${kOrigin}/photos` });
  page.window.location.replace = () => { throw new Error("navigation refused"); };
  page.window.location.href = kLauncher;
  page.window.__TK_SCOPE_GUARD__ = false;
  assert.doesNotThrow(() => page.run());
});
