// The build that this page is of, which every file that it runs or shows is checked against, and
// the build that the server holds now.

/// The page's build, which the build writes into it (index.html, write_worker.mjs): its name, and
/// the hash of each of its files but the page; or null.
export const kBuild = window.islesBuild ?? null;

/// Whether the page checks what it is given: not where the browser cannot hash (a page neither
/// served over HTTPS nor from this computer), nor where the page lists no build.
export const checks = Boolean(kBuild?.files && window.crypto?.subtle);

/// As the site's worker compares them: the first 8 bytes of the SHA-256, in hex.
const hashOf = async (bytes) => {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest.subarray(0, 8), (byte) => byte.toString(16).padStart(2, "0")).join("");
};

/// Each listed file that the page checks goes on its timeline, as { path, hash, ours }: what the
/// page took as its build's, and what it refused, can be read there.
const kChecked = "ninety-isles: file checked";

/// Whether `bytes` (an ArrayBuffer or a view) are this page's build's file at `path`, as the build
/// wrote it or as the browser unpacks it on its way; true for a file that the build does not list,
/// or where the page checks nothing.
export const ofThisBuild = async (path, bytes) => {
  if (!checks) return true;
  const address = path.split("/").map((part) => encodeURIComponent(decodeURIComponent(part))).join("/");
  const listed = [kBuild.files[address], kBuild.unpacked?.[address]].filter(Boolean);
  if (listed.length === 0) return true;
  const hash = await hashOf(bytes);
  const ours = listed.includes(hash);
  performance.mark(kChecked, { detail: { path, hash, ours } });
  return ours;
};

/// The name of the build that the server holds now, past every cache and whatever its validators
/// say: "" for a site that names none, null where the server did not answer.
export const serverBuild = async () => {
  try {
    const response = await fetch("build.txt?" + Date.now().toString(36), { cache: "no-store" });
    const name = response.ok ? (await response.text()).trim() : "";
    return /^[0-9a-f]{16}$/.test(name) ? name : "";
  } catch {
    return null;
  }
};
