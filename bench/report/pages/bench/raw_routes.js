// The raw engine peer's routes, run in its isolated world after measure.js: a script message
// with reply (`echo`) and custom-scheme requests whose bodies the host reads in full.
(function () {
  const echo = (message) => window.webkit.messageHandlers.echo.postMessage(message);
  const post = (path, body) => fetch('bench://peer/' + path, { method: 'POST', body }).then((r) => r.text());
  const routes = {
    echo: { noop: () => echo({}) },
    fetch: { noop: () => post('noop', '{}') },
    'post-json': { chunk: (data) => post('chunk', JSON.stringify({ data })) },
    'post-text': { chunk: (data) => post('chunk', data) },
    // The memory figure's raw program: calls as messages, chunks as JSON posts.
    raw: { noop: () => echo({}), chunk: (data) => post('chunk', JSON.stringify({ data })) },
  };
  const route = routes[benchParams.get('route')];
  if (route) startBench(route);
})();
