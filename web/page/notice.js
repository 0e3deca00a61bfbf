// The word across the top of the page, over the game: the line's trouble, which the program waits
// out, such as a file that has no answer or one that the server could not send for now.

const notice = document.getElementById("notice");
let newBuildSaid = false;

/// Says `text` across the top, or nothing where it is empty. Once a new version has been said, the
/// line's trouble is that version's, and said so.
export const lineSays = (text) => {
  notice.textContent = text;
  notice.hidden = !text || newBuildSaid;
};

/// Whether the page has said that a new version is out: it then asks for no more files
/// (requests.js).
export const isNewBuildSaid = () => newBuildSaid;

/// The page says that a new version is out, over whatever the line said.
export const sayingNewBuild = () => {
  newBuildSaid = true;
  lineSays("");
};
