// The page's cover over the canvas: the loading's progress, a panel that a tap goes on from, and why
// the game cannot go on.

const cover = document.getElementById("cover");
/// What the cover says.
export const words = document.getElementById("words");
const fill = document.getElementById("fill");
let failed = false;
let shown = "";  // How far the bar is, as it says.

export const isFailed = () => failed;
/// How far the bar is, as its words say it.
export const shownProgress = () => shown;

/// Fills the bar to `ratio` of its length, and gives how far that is as the words say it.
export const fillBar = (ratio) => {
  const part = Math.min(ratio, 1);
  fill.style.width = (part * 100).toFixed(1) + "%";
  return Math.floor(part * 100) + "%";
};
export const progress = (done, total) => {
  if (failed || !(total > 0)) return;
  shown = fillBar(done / total);
  words.textContent = "Loading… " + shown;
};

const line = (text, kind) => {
  const element = document.createElement(kind || "span");
  element.textContent = text;
  return element;
};
export const sentence = (text) => text + (/[.!?…]$/.test(text) ? "" : ".");

/// A panel over the canvas, which a tap goes on from: its title, its lines, and what the tap does.
export const panel = (title, lines, onTap) => {
  words.replaceChildren(line(title, "strong"), ...lines.map((text) => line(text)));
  words.lastChild.className = "go-on";
  cover.classList.add("lost");
  cover.hidden = false;
  cover.onclick = () => {
    cover.onclick = null;
    onTap();
  };
};

/// Why the game cannot go on. `again` is a failure that a new try may mend, which a tap makes.
export class Failure extends Error {
  constructor(message, { again = false } = {}) {
    super(message);
    this.again = again;
  }
}

/// Says why the game cannot go on, in place of the game.
export const fail = (message, { again = false } = {}) => {
  if (failed) return;
  failed = true;
  console.error(message);
  words.replaceChildren(line("The game cannot go on", "strong"), line(sentence(message)));
  if (again) {
    words.append(line("Tap to try again.", "div"));
    words.lastChild.className = "go-on";
    cover.onclick = () => location.reload();
  }
  cover.classList.add("failed");
  cover.hidden = false;
  document.getElementById("turn").hidden = true;  // Why it failed matters more, either way up.
};
export const failWith = (error) => fail(String(error.message || error), error instanceof Failure ? error : {});

/// Whether the cover says why the game failed.
export const saysFailure = () => cover.classList.contains("failed");

/// While the game waits for another tab to close, the bar goes.
export const waiting = (text) => {
  if (text === undefined) {
    cover.classList.remove("waiting");
    return;
  }
  words.textContent = text;
  cover.classList.add("waiting");
};

/// The cover goes once the game draws, unless it says why the game failed.
export const uncover = () => {
  if (!failed) cover.hidden = true;
};
