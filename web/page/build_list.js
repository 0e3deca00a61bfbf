// The build's list of its files, for the program to check what it is given against
// (HttpFolder::listed): the page's own, which the build writes into it (web/write_worker.mjs), as a
// file is this page's build's or none; or, on a page that holds none, the one that the site's worker
// is written with, which the build writes beside it as data (build.json), as the server holds it now.

import { kLine } from "../common/rules.js";

/// Asks the server for the list, and hands it to `listed(list, forNow)`: a line for each file, its
/// hash and its path, or null for a site without one, or, `forNow`, where the server's trouble
/// held it back. A server's passing trouble is tried again a few times, and so is a request that goes
/// `patience` seconds without a byte, as a stalled connection would hold every file that waits to
/// be checked for good.
export const askForBuild = (patience, listed) => {
  // By the file's path, as the program names it: the list gives its address.
  const byPath = (files) => Object.keys(files).map((address) => files[address] + " " + address.split("/").map(decodeURIComponent).join("/")).join("\n");
  const own = window.islesBuild?.files;
  if (own) {
    setTimeout(() => listed(byPath(own), false), 0);
    return;
  }
  const ask = (tries) => {
    const again = () => {
      if (tries < kLine.waits.length) setTimeout(() => ask(tries + 1), 1000 * kLine.waits[tries]);
      else listed(null, true);
    };
    const controller = new AbortController();
    let timer = 0;
    const heard = () => {
      clearTimeout(timer);
      timer = setTimeout(() => controller.abort(), 1000 * patience);
    };
    heard();
    const textOf = async (response) => {
      const reader = response.body.getReader();
      const decoder = new TextDecoder();
      let text = "";
      for (;;) {
        const part = await reader.read();
        heard();
        if (part.done) return text + decoder.decode();
        text += decoder.decode(part.value, { stream: true });
      }
    };
    fetch(new URL("build.json", document.baseURI), { cache: "no-cache", signal: controller.signal })
      .then((response) => {
        heard();
        if (response.status === 404 || response.status === 410) return listed(null, false);
        if (!response.ok) return again();
        return textOf(response).then((text) => {
          let files = null;
          try {
            files = JSON.parse(text).files;
          } catch {
            files = null;
          }
          if (!files || typeof files !== "object") return listed(null, false);
          listed(byPath(files), false);
        });
      })
      .catch(again)
      .finally(() => clearTimeout(timer));
  };
  ask(0);
};
