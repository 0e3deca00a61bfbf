// Where the tests find what the build made: the checkout's root, the web edition's site
// (ISLES_SITE names another), and the folders for screenshots.

import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = path.resolve(process.env.ISLES_SITE ?? path.join(root, 'build/web/site'));
/// The folder for the screenshots of the tests `name`.
export const shotsOf = (name) => path.join(root, 'build/web/test-shots', name);
