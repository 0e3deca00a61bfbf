// What the server said of each file with a piece or a whole of it, which the site's worker sends
// with the pieces after it.

/// The validator of each file that the server gave with a piece of it, which the next pieces carry
/// as If-Range: a server whose file has changed meanwhile answers with the whole new one.
export const validators = new Map();

export function noteValidator(file, response) {
  const tag = response.headers.get("ETag");
  const validator = tag && !tag.startsWith("W/") ? tag : response.headers.get("Last-Modified");
  if (validator) validators.set(file, validator);
}
