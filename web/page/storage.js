// The player's files as keys of the page's storage (host/browser/local_storage.cpp): each set whole,
// and a storage that the browser refuses, or that is full, said in words that the game shows.

let storage = null;
let refusal = "";

/// Finds the page's storage, or none if the browser refuses it: then sets say why.
export const findStorage = () => {
  try {
    storage = window.localStorage || null;
    if (!storage) refusal = "the browser keeps nothing for this page";
  } catch {
    storage = null;
    refusal = "the browser lets this page keep nothing";
  }
};

/// The value of `key`, or null.
export const getItem = (key) => (storage ? storage.getItem(key) : null);

/// Null if `value` was set, or else why it was not, after a "!" if for want of room.
export const setItem = (key, value) => {
  if (!storage) return refusal;
  try {
    storage.setItem(key, value);
    return null;
  } catch (error) {
    const full = error.name === "QuotaExceededError" || error.code === 22;
    return full ? "!the browser has no more room for this page" : String(error.message || error);
  }
};

/// The keys that begin with `prefix` and hold no line's end, or null without a storage.
export const keysFrom = (prefix) => {
  if (!storage) return null;
  const found = [];
  for (let i = 0; i < storage.length; ++i) {
    const key = storage.key(i);
    if (key !== null && key.startsWith(prefix) && !key.includes("\n")) found.push(key);
  }
  return found;
};

export const removeItem = (key) => storage?.removeItem(key);
