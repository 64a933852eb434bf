"use strict";
// Runs the page script in a fresh script context whose global object is a small
// stand-in for a document's window, and records what the script does to it.

const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const kPlatformDomain = process.env.TOVIK_PLATFORM_DOMAIN || "tovik.ir";
const kPlatformHost = `app.${kPlatformDomain}`;
const kStartAddress = `https://${kPlatformHost}/app/sanevo?standalone=1&sv=1.0.0.2`;

const kScript = fs
  .readFileSync(path.join(__dirname, "..", "page_script.js"), "utf8")
  .replace("@PLATFORM_DOMAIN@", JSON.stringify(kPlatformDomain));

// The script's objects come from its own context; tests compare their plain copies.
function plain(value) {
  return JSON.parse(JSON.stringify(value));
}

// Session storage that keeps its items in a Map.
function memoryStorage(items = {}) {
  const map = new Map(Object.entries(items));
  return {
    map,
    getItem: (key) => (map.has(key) ? map.get(key) : null),
    setItem: (key, value) => void map.set(key, String(value)),
  };
}

// options: href, origin, referrer, framed, panelUrl (undefined leaves the global unset),
// storage (an object, or "throws" for storage that refuses access), now, api (the page
// API object, or undefined for none).
function createPage(options = {}) {
  const href = options.href ?? kStartAddress;
  const page = {
    now: options.now ?? 1_000_000,
    replaced: [],
    posted: [],
    listeners: [],
  };
  const win = {
    URL,
    Date: { now: () => page.now },
    location: {
      href,
      origin: options.origin ?? new URL(href).origin,
      replace: (address) => void page.replaced.push(String(address)),
    },
    document: { referrer: options.referrer ?? "" },
    addEventListener(type, listener) {
      if (type === "message") page.listeners.push(listener);
    },
    postMessage(message, targetOrigin) {
      page.posted.push({ to: "self", message: plain(message), targetOrigin });
    },
  };
  win.window = win;
  win.top = options.framed ? { parent: true } : win;
  if ("panelUrl" in options) {
    if (options.panelUrl !== undefined) win.__TK_PANEL_URL = options.panelUrl;
  } else {
    win.__TK_PANEL_URL = kStartAddress;
  }
  if (options.storage === "throws") {
    Object.defineProperty(win, "sessionStorage", {
      get() {
        throw new Error("SecurityError: storage is disabled");
      },
    });
  } else {
    win.sessionStorage = options.storage ?? memoryStorage();
  }
  if (options.api !== undefined) win.__DESKTOP_SHELL__ = options.api;

  page.window = win;
  page.context = vm.createContext(win);
  page.run = () => vm.runInContext(kScript, page.context);
  // Delivers one message event to the script's listeners; an exception escapes into the test.
  page.dispatch = (event) => {
    for (const listener of page.listeners) listener(event);
  };
  page.run();
  return page;
}

// A page API object whose invoke records the calls and answers tts_available with `available`
// (a value, or a function giving the promise to return).
function fakeApi(available = true) {
  const calls = [];
  return {
    calls,
    core: {
      invoke(command, args) {
        calls.push({ command, args: plain(args) });
        if (command !== "tts_available") return Promise.resolve(null);
        return typeof available === "function" ? available() : Promise.resolve(available);
      },
    },
  };
}

// Lets every pending promise reaction run.
function settle() {
  return new Promise((resolve) => setImmediate(resolve));
}

module.exports = { plain, kPlatformDomain, kPlatformHost, kStartAddress, memoryStorage, createPage, fakeApi, settle };
