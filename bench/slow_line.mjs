// A slow line between the browser and a server, as the benches' visits meet one: a proxy of its own
// that delays each way by half the round trip and hands the bytes toward the browser at the line's
// rate, shared by all connections, in packets. The browser's own throttling would not do: it does
// not reach the fetches of the page's worker.

import { connect, createServer } from 'node:net';

/// What the line hands on at a time, as a packet.
const kSegment = 1460;

/// Writes each chunk to `socket` at its time, in order.
function delayed(socket) {
  const queue = [];
  let timer = null;
  const drain = () => {
    timer = null;
    while (queue.length && queue[0].at <= Date.now()) socket.write(queue.shift().chunk);
    if (queue.length) timer = setTimeout(drain, queue[0].at - Date.now());
  };
  return {
    send(chunk, at) {
      queue.push({ chunk, at });
      timer ??= setTimeout(drain, Math.max(0, queue[0].at - Date.now()));
    },
    last: () => queue.at(-1)?.at ?? 0,
  };
}

/// A line of `bitsPerSecond` toward the browser with a round trip of `latency` ms, in front of the
/// server at `target` (a URL, whose path the line's own URL keeps). Gives the proxy, its URL, and
/// `busy`: each stretch of time in which the line sends toward the browser, by the clock.
export async function slowLine(target, { latency, bitsPerSecond }) {
  const bytesPerMs = bitsPerSecond / 8 / 1000;
  const busy = [];
  let free = 0;  // When the line toward the browser is next free, by the clock.
  const proxy = createServer((client) => {
    const server = connect(target.port, target.hostname);
    const up = delayed(server);
    const down = delayed(client);
    client.on('data', (chunk) => up.send(chunk, Date.now() + latency / 2));
    server.on('data', (chunk) => {
      const from = Math.max(free, Date.now());
      // Each packet is handed on once the line has sent it, as a real line does: the browser reads
      // the head of a page while the rest is still coming.
      for (let at = 0; at < chunk.length; at += kSegment) {
        const segment = chunk.subarray(at, at + kSegment);
        free = Math.max(free, from) + segment.length / bytesPerMs;
        down.send(segment, free + latency / 2);
      }
      const last = busy.at(-1);
      if (last && from - last.to < 1) last.to = free;
      else busy.push({ from, to: free });
    });
    const close = () => setTimeout(() => {
      client.destroy();
      server.destroy();
    }, Math.max(0, Math.max(up.last(), down.last()) - Date.now()) + latency);
    client.on('close', close).on('error', close);
    server.on('close', close).on('error', close);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return { proxy, busy, url: `http://127.0.0.1:${proxy.address().port}${target.pathname}` };
}
