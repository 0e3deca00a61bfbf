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

/// What a connection may have written that the line has not yet sent, as a sender's window: the
/// server writes no more until the line has taken some of it.
const kWindow = 64 * 1024;
/// How far ahead the line times its packets, in ms.
const kAhead = 20;

/// How many bytes a connection, by its `arrivals`, had brought to the browser by `at`.
export function cameBy(arrivals, at) {
  let low = 0;
  for (let high = arrivals.length; low < high;) {
    const middle = (low + high) >> 1;
    if (arrivals[middle][0] <= at) low = middle + 1;
    else high = middle;
  }
  return low ? arrivals[low - 1][1] : 0;
}

/// A line of `bitsPerSecond` toward the browser with a round trip of `latency` ms, in front of the
/// server at `target` (a URL, whose path the line's own URL keeps). The line sends the packets that
/// the connections have written in the order written, each connection at most a window ahead of
/// the line; what a connection that the browser breaks off still had to send leaves the line once
/// that has reached the server, half a round trip later. Gives the proxy, its URL, `busy`: each
/// stretch of time in which the line sends toward the browser, by the clock, and `arrivalsOf(port)`:
/// what the connection to the server from `port` brings, for cameBy(), marked `cut` if the browser
/// broke it off before it had brought all that the server wrote.
export async function slowLine(target, { latency, bitsPerSecond }) {
  const bytesPerMs = bitsPerSecond / 8 / 1000;
  const busy = [];
  /// For each connection, by its port toward the server: when each packet reaches the browser,
  /// and all that the connection has brought by then.
  const arrivals = new Map();
  /// Packets that wait for the line, in the order written, each with its connection.
  let waiting = [];
  let free = 0;  // When the line toward the browser is next free, by the clock.
  let timer = null;
  const send = () => {
    timer = null;
    const now = Date.now();
    // A packet goes on the line when the line is free, or when it was written if the line was idle
    // then: a timer that fires late, as on a busy machine, must not cost the line its time. The
    // packets behind then go at once, until the line has caught up with its own clock.
    while (waiting.length && Math.max(free, waiting[0].written) <= now + kAhead) {
      const { connection, segment, written } = waiting.shift();
      const from = Math.max(free, written);
      free = from + segment.length / bytesPerMs;
      // Each packet is handed on once the line has sent it, as a real line does: the browser reads
      // the head of a page while the rest is still coming. One that the line has caught up on
      // reaches the browser no sooner than now.
      const arrives = Math.max(free + latency / 2, now);
      connection.down.send(segment, arrives);
      connection.brought += segment.length;
      connection.arrivals.push([arrives, connection.brought]);
      connection.unsent -= segment.length;
      if (connection.unsent < kWindow) connection.server.resume();
      if (connection.ended && connection.unsent === 0) connection.close();
      const last = busy.at(-1);
      if (last && from - last.to < 1) last.to = free;
      else busy.push({ from, to: free });
    }
    if (waiting.length) timer = setTimeout(send, Math.max(1, free - kAhead - Date.now()));
  };
  const proxy = createServer((client) => {
    const server = connect(target.port, target.hostname);
    const up = delayed(server);
    const connection = { server, down: delayed(client), unsent: 0, ended: false, brought: 0, arrivals: [] };
    server.on('connect', () => arrivals.set(server.localPort, connection.arrivals));
    client.on('data', (chunk) => up.send(chunk, Date.now() + latency / 2));
    server.on('data', (chunk) => {
      const written = Date.now();
      for (let at = 0; at < chunk.length; at += kSegment) waiting.push({ connection, segment: chunk.subarray(at, at + kSegment), written });
      connection.unsent += chunk.length;
      if (connection.unsent >= kWindow) server.pause();
      timer ??= setTimeout(send, 0);
    });
    connection.close = () => setTimeout(() => {
      client.destroy();
      server.destroy();
    }, Math.max(0, Math.max(up.last(), connection.down.last()) - Date.now()) + latency);
    // Broken off by the browser: what it had still to send goes no further.
    const cut = () => setTimeout(() => {
      if (waiting.some((packet) => packet.connection === connection)) connection.arrivals.cut = true;
      waiting = waiting.filter((packet) => packet.connection !== connection);
      connection.unsent = 0;
      server.destroy();
    }, latency / 2);
    const ended = () => {
      connection.ended = true;
      if (connection.unsent === 0) connection.close();
    };
    client.on('close', cut).on('error', cut);
    server.on('end', ended).on('close', ended).on('error', ended);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return { proxy, busy, arrivalsOf: (port) => arrivals.get(port), url: `http://127.0.0.1:${proxy.address().port}${target.pathname}` };
}
