'use strict';
// A stand-in for `arena-config serve CONFIG --web PAGE` where that tool does not serve pages
// yet: one origin for the page and its configuration, on the loopback. A path naming a file
// in PAGE is answered from it ("/" is PAGE/index.html), any other from CONFIG; a file's .br or
// .gz form beside it is sent to a client that accepts it; answers allow any origin.
//
//   node serve-page.js CONFIG PAGE [PORT]    prints "serving CONFIG at http://127.0.0.1:PORT/"
const fs = require('fs');
const http = require('http');
const path = require('path');

const [configDir, pageDir] = process.argv.slice(2, 4).map((d) => path.resolve(d));
const port = Number(process.argv[4] || 0);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8' };

const inside = (root, urlPath) => {
  const file = path.join(root, path.normalize(urlPath));
  return file.startsWith(root + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile() ? file : null;
};

const server = http.createServer((req, res) => {
  const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = inside(pageDir, urlPath === '/' ? '/index.html' : urlPath) || inside(configDir, urlPath);
  res.setHeader('Access-Control-Allow-Origin', '*');
  if (!file || req.method !== 'GET') {
    res.writeHead(file ? 405 : 404).end();
    return;
  }
  const accepts = req.headers['accept-encoding'] || '';
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding' };
  let send = file;
  for (const [ending, name] of [['.br', 'br'], ['.gz', 'gzip']])
    if (accepts.includes(name) && fs.existsSync(file + ending)) {
      send = file + ending;
      headers['Content-Encoding'] = name;
      break;
    }
  res.writeHead(200, headers);
  fs.createReadStream(send).pipe(res);
});
server.listen(port, '127.0.0.1', () => console.log(`serving ${configDir} at http://127.0.0.1:${server.address().port}/`));
process.on('SIGTERM', () => server.close(() => process.exit(0)));
