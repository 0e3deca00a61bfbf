// The linter's rules for every script of the project: the page's, its workers, the program's calls
// of the page, and the Node scripts of the web edition and its tests and benchmarks. Run from the
// project's folder, as ./check does: eslint --config web/eslint.config.mjs .

import js from '@eslint/js';
import globals from 'globals';

const readonly = (names) => Object.fromEntries(names.map((name) => [name, 'readonly']));

/// What this emscripten gives the functions of a library, and the program's own exported functions
/// that its libraries call back with an answer: a name that is not here is a fault.
const emscripten = readonly([
  'mergeInto', 'LibraryManager', 'Module', 'HEAPU8', 'GL', 'UTF8ToString', 'allocateUTF8', '_malloc',
  '_isles_fetch_buffer', '_isles_fetch_done', '_isles_fetch_failed', '_isles_fetch_nearly', '_isles_fetch_mostly', '_isles_wake_line', '_isles_build_listed',
  '_isles_picture_buffer', '_isles_picture_done', '_isles_picture_failed', '_isles_picture_held',
  // The library's own functions, by the names that emscripten gives them.
  'islesPictures', 'islesRequests', 'islesNewText', 'islesTextAt', 'islesScreen',
]);

export default [
  { ignores: ['build/', '.cache/', '**/node_modules/'] },
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'all' }],
      eqeqeq: 'error',
      'no-shadow': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  // The page's script and its modules, which the build bundles into one script of the page.
  {
    files: ['web/page.js', 'web/page/*.js', 'web/pictures.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser, Module: 'readonly' } },
  },
  // The site's worker, its modules and those that it shares with the page's, which the build
  // bundles into one script.
  {
    files: ['web/worker.js', 'web/worker/*.js', 'web/common/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.serviceworker },
  },
  // What the page and the worker share sees the globals of both.
  {
    files: ['web/common/*.js'],
    languageOptions: { globals: { ...globals.browser, ...globals.serviceworker } },
  },
  // The program's side of its calls of the page, emscripten's libraries: their functions are the
  // program's script's, not the page's globals.
  {
    files: ['src/host/browser/*.js', 'src/game/browser/*.js'],
    ignores: ['src/host/browser/picture_worker.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...emscripten } },
  },
  // The picture worker's functions, which the build writes into the page too, for it to start the
  // worker from.
  {
    files: ['src/host/browser/picture_worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.worker },
  },
  // Node: the server, the worker's writer, the tests and the benchmarks.
  {
    files: ['web/**/*.mjs', 'bench/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  // What the tests and benchmarks hand the browser to run in the page (page.evaluate) sees the
  // page's globals.
  {
    files: ['web/test/**/*.mjs', 'bench/*.mjs'],
    languageOptions: { globals: { ...globals.browser, Module: 'readonly' } },
  },
];
