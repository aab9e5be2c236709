'use strict';
// Serves the host packages under test and their stand-ins on the loopback:
//   node serve-hosts.js ROOT      prints "serving ROOT at URL"; stops on SIGTERM
// A file asked for with ?decompressed is sent Brotli-decompressed, as a host that takes a
// .wasm.br from its package compiles what it holds (the browser cannot undo Brotli itself).
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2]);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.json': 'application/json', '.wasm': 'application/wasm',
                '.png': 'image/png', '.drive': 'text/plain' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const file = path.join(root, decodeURIComponent(url.pathname));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) return res.writeHead(404).end();
  let body = fs.readFileSync(file);
  if (url.searchParams.has('decompressed')) {
    try {
      body = zlib.brotliDecompressSync(body);
    } catch (e) {
      return res.writeHead(422).end(`not Brotli: ${e.message}`);
    }
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  return res.end(body);
});
server.listen(0, '127.0.0.1', () => console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`));
process.on('SIGTERM', () => server.close(() => process.exit(0)));
