'use strict';
// The misbehaving server of the fetch test, on the loopback: "ok" says hello, "missing" is a
// 404 with a body, "big" sends more than the test's size cap, "silent" never answers,
// "dribble" answers and then sends its body too slowly to end within the time limit, and
// "redirect" sends the client on to "ok". Prints "serving at URL"; stops on SIGTERM.
const http = require('http');

const timers = new Set();
const later = (ms, f) => { const t = setTimeout(() => { timers.delete(t); f(); }, ms); timers.add(t); };
const server = http.createServer((req, res) => {
  res.setHeader('Access-Control-Allow-Origin', '*');
  switch (req.url) {
    case '/ok': res.end('hello'); break;
    case '/missing': res.writeHead(404).end('no such page'); break;
    case '/big': res.end('x'.repeat(5000)); break;
    case '/silent': later(5000, () => res.destroy()); break;
    case '/dribble': {
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      let sent = 0;
      const drip = () => { if (sent++ < 20 && !res.destroyed) { res.write('.'); later(100, drip); } else res.end(); };
      drip();
      break;
    }
    case '/redirect': res.writeHead(302, { Location: '/ok' }).end(); break;
    default: res.writeHead(404).end();
  }
});
server.listen(0, '127.0.0.1', () => console.log(`serving at http://127.0.0.1:${server.address().port}/`));
process.on('SIGTERM', () => {
  for (const t of timers) clearTimeout(t);
  server.closeAllConnections();
  server.close(() => process.exit(0));
});
