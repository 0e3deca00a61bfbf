// The site's worker as the build bundles it, for the Node tests: its own modules, run in a scope of
// the test's, with a list of files of the test's, and the parts that a case drives handed back.

import path from 'node:path';
import vm from 'node:vm';

import { kWeb } from '../bundle.mjs';
import { bundledWorker } from '../write_worker.mjs';

/// Runs the worker, its list of files `list` ({ build, files, unpacked }), in `scope`, and gives the
/// functions and values that `parts` names, by the module of web/worker/ that exports them.
export async function workerParts(scope, parts, list = { build: 'test', files: {}, unpacked: {} }) {
  const source = [
    'import "./worker.js";',
    ...Object.entries(parts).map(([module, names]) => `export { ${names.join(', ')} } from "./worker/${module}.js";`),
  ].join('\n');
  const text = await bundledWorker(path.join(kWeb, 'worker.js'), list, { source, exposing: 'parts' });
  return vm.runInNewContext(text, scope);
}
