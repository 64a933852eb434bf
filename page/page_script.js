// The shell's page script: runs at the start of every document of the shell's windows,
// in every frame, after the assignment of window.__TK_PANEL_URL. Nothing in it may
// break a page, so every failure is swallowed.

// The speech bridge: answers the panel's "tovik.tts.*" messages through the shell's
// speech commands. It installs in every frame.
(function speechBridge() {
  "use strict";
  try {
    var w = window;
    if (w.__TOVIK_DESKTOP_BRIDGE_INSTALLED__) return;
    w.__TOVIK_DESKTOP_BRIDGE_INSTALLED__ = true;
    w.__TOVIK_DESKTOP__ = true;

    var MAX_TEXT = 400;
    var TYPE_PREFIX = "tovik.tts.";
    var DEFAULT_LANG = "fa-IR";
    var DEFAULT_RATE = 1.0;
    var PLATFORM_DOMAIN = @PLATFORM_DOMAIN@;

    var nativeTtsProbed = false;
    var nativeTtsAvailable = false;

    var isTrustedOrigin = function (origin) {
      try {
        if (origin === w.location.origin) return true;
        var host = new URL(origin).hostname;
        return host === PLATFORM_DOMAIN || host.endsWith("." + PLATFORM_DOMAIN) ||
               host === "localhost" || host === "127.0.0.1";
      } catch (e) {
        return false;
      }
    };

    // The page API object is looked up at every call, so the order in which the
    // framework's scripts and this one run does not matter.
    var invoke = function (command, args) {
      try {
        var api = w.__DESKTOP_SHELL__;
        var core = api && api.core;
        if (!core || typeof core.invoke !== "function") return null;
        return core.invoke(command, args);
      } catch (e) {
        return null;
      }
    };

    var probeNativeTts = function () {
      if (nativeTtsProbed) return Promise.resolve(nativeTtsAvailable);
      nativeTtsProbed = true;
      var answer = invoke("tts_available", {});
      var thenable = false;
      try {
        thenable = !!answer && typeof answer.then === "function";
      } catch (e) {
        thenable = false;
      }
      if (!thenable) {
        nativeTtsAvailable = false;
        return Promise.resolve(false);
      }
      return Promise.resolve(answer).then(
        function (available) {
          nativeTtsAvailable = !!available;
          return nativeTtsAvailable;
        },
        function () {
          nativeTtsAvailable = false;
          return false;
        });
    };

    // The first `limit` code units, less the first half of a pair the cut would split:
    // the host cannot read a lone surrogate as text and would drop the whole request.
    var cutToCodeUnits = function (text, limit) {
      var last = text.charCodeAt(limit - 1);
      return text.slice(0, last >= 0xd800 && last <= 0xdbff ? limit - 1 : limit);
    };

    var speak = function (data) {
      var text = typeof data.text === "string" ? data.text : "";
      if (text.length > MAX_TEXT) text = cutToCodeUnits(text, MAX_TEXT);
      text = text.trim();
      if (!text) return;
      var lang = typeof data.lang === "string" ? data.lang : DEFAULT_LANG;
      var rate = typeof data.rate === "number" && data.rate > 0 && data.rate <= 2 ? data.rate : DEFAULT_RATE;
      probeNativeTts().then(function (available) {
        if (available) invoke("tts_speak", { text: text, lang: lang, rate: rate });
      });
    };

    var answerPing = function (event) {
      probeNativeTts().then(function (available) {
        if (!available) return;
        try {
          var target = event.source || w;
          target.postMessage({ type: "tovik.tts.pong" }, event.origin === "null" ? "*" : event.origin);
        } catch (e) {
          // The asker is gone or refuses the post; nobody is waiting for an answer then.
        }
      });
    };

    w.addEventListener("message", function (event) {
      try {
        var data = event.data;
        if (!data || typeof data.type !== "string" || data.type.indexOf(TYPE_PREFIX) !== 0) return;
        if (!isTrustedOrigin(event.origin)) return;
        if (data.type === "tovik.tts.speak") {
          speak(data);
        } else if (data.type === "tovik.tts.stop") {
          if (nativeTtsAvailable) invoke("tts_stop", {});
        } else if (data.type === "tovik.tts.ping") {
          answerPing(event);
        }
      } catch (e) {
        // A message of a shape we cannot read is not ours.
      }
    });
  } catch (e) {
    // Without the bridge the panel keeps its own speech.
  }
})();

// The scope guard: a window that reached the platform's launcher page, or came from
// it, goes back to its start address. It acts in the top-level frame only.
(function scopeGuard() {
  "use strict";
  try {
    var w = window;
    if (w.__TK_SCOPE_GUARD__) return;
    w.__TK_SCOPE_GUARD__ = true;

    var KEEP_PARAMS = ["auth", "next", "redirect", "share", "tovik_sso", "signin", "login", "ticket"];
    var LAUNCHER_ENTRY_PATHS = ["", "/", "/index.html", "/index.htm", "/home"];
    var EXEMPT_PANEL = "/app/browser";
    var OWN_PANEL = /^\/app\/([^\/]+)/;
    var BOUNCE_KEY = "tovik.scope.bounce";
    var BOUNCE_LIMIT = 3;
    var BOUNCE_WINDOW_MS = 15000;
    var FALLBACK_KEY = "tkb";
    var FALLBACK_SEEN = /[?&]tkb=(\d+)/;
    var FALLBACK_LIMIT = 2;

    var parseAbsolute = function (text) {
      try {
        return new URL(text);
      } catch (e) {
        return null;
      }
    };

    // Scheme, host and port; an opaque origin ("null") is the same as no other.
    var sameOrigin = function (a, b) {
      return a.origin !== "null" && a.origin === b.origin;
    };

    var isLauncherEntry = function (path) {
      return LAUNCHER_ENTRY_PATHS.indexOf(path) !== -1;
    };

    var scopeTarget = function (startAddress, address, referrer) {
      var start = parseAbsolute(startAddress);
      var here = parseAbsolute(address);
      if (!start || !here) return "";
      if (!sameOrigin(start, here)) return "";
      var panel = OWN_PANEL.exec(start.pathname);
      if (!panel) return "";
      var ownPanel = "/app/" + panel[1];
      if (ownPanel === EXEMPT_PANEL) return "";
      var path = here.pathname;
      if (path === ownPanel || path.indexOf(ownPanel + "/") === 0) return "";
      for (var i = 0; i < KEEP_PARAMS.length; i++) {
        if (here.searchParams.has(KEEP_PARAMS[i])) return "";
      }
      if (isLauncherEntry(path)) return start.href;
      if (referrer) {
        var from = parseAbsolute(referrer);
        if (from && sameOrigin(from, start) && isLauncherEntry(from.pathname)) return start.href;
      }
      return "";
    };

    w.__tkScopeTarget = scopeTarget;

    var bounceWithSessionStorage = function (target) {
      var storage = w.sessionStorage;
      var n = 0;
      var stored = storage.getItem(BOUNCE_KEY);
      if (stored) {
        var record = JSON.parse(stored);
        if (record && typeof record === "object" && typeof record.t === "number" &&
            Date.now() - record.t < BOUNCE_WINDOW_MS && typeof record.n === "number") {
          n = record.n | 0;
        }
      }
      if (n >= BOUNCE_LIMIT) return;
      storage.setItem(BOUNCE_KEY, JSON.stringify({ n: n + 1, t: Date.now() }));
      w.location.replace(target);
    };

    // Without usable session storage the count travels in the address itself.
    var bounceWithQueryKey = function (address, target) {
      try {
        var seen = 0;
        var found = FALLBACK_SEEN.exec(address);
        if (found) seen = Number(found[1]) | 0;
        if (seen >= FALLBACK_LIMIT) return;
        var url = new URL(target);
        url.searchParams.set(FALLBACK_KEY, String(seen + 1));
        w.location.replace(url.href);
      } catch (e) {
        // Staying on the page is the safe outcome.
      }
    };

    if (w !== w.top) return;
    var startAddress = w.__TK_PANEL_URL;
    if (typeof startAddress !== "string" || !startAddress) return;
    var address = String(w.location.href);
    var referrer = "";
    try {
      referrer = String(w.document.referrer || "");
    } catch (e) {
      referrer = "";
    }
    var target = scopeTarget(startAddress, address, referrer);
    if (!target) return;
    try {
      bounceWithSessionStorage(target);
    } catch (e) {
      bounceWithQueryKey(address, target);
    }
  } catch (e) {
    // The guard gives up rather than disturb the page.
  }
})();
