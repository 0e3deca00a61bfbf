// A body read from another as it comes, with a say in each part: the one way in which the page and
// the site's worker pass on an answer's body while they count it, watch it or hold part of it.

/// A stream of what `reader` reads. `part(value, stream)` passes each part on (enqueued as it is,
/// unless given), `end(stream)` ends it (closed, unless given), and `failed(error, stream)` is told
/// of whatever either of those or the read throws (thrown on, unless given). `first`, a read made
/// already, goes first. `cancelled(reason)` hears that the reader of this stream broke it off,
/// before `reader` is.
export function relayed(reader, { first, part, end, failed, cancelled } = {}) {
  return new ReadableStream({
    start(stream) {
      if (first && !first.done) stream.enqueue(first.value);
    },
    async pull(stream) {
      try {
        const read = await reader.read();
        if (read.done) return end ? await end(stream) : stream.close();
        return part ? await part(read.value, stream) : stream.enqueue(read.value);
      } catch (error) {
        if (!failed) throw error;
        return failed(error, stream);
      }
    },
    cancel(reason) {
      cancelled?.(reason);
      return reader.cancel(reason);
    },
  });
}

/// `response` with `body` in the place of its own.
export function withBody(response, body) {
  const { status, statusText, headers } = response;
  return new Response(body, { status, statusText, headers });
}
