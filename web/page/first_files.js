// What the game's loader and then its title wait for, and the tier of art that a screen takes, as
// the game's own tables give them: the build writes them (tools/first_files) and bundles them in
// as "isles-first-files".

import written from "isles-first-files";

/// The tier of pictures that a canvas `height` pixels high takes (shell/constants.h).
export const tierFor = (height) => (height < written.hdFromHeight ? "sd" : "hd");

/// The groups that the loader and then the title wait for in `tier`, each as the paths of the files
/// that the site serves: a font's picture, and an atlas's descriptor and picture.
export const firstFilesIn = (tier) =>
  written.tiers[tier].map(({ fonts, atlases }) => ({
    pictures: [...fonts, ...atlases].map((name) => `${name}.webp`),
    descriptors: atlases.map((name) => `${name}.xml`),
  }));
