// The engines a node test runs: engineAt(VARIABLE) loads the engine file (engine.js, search-engine.js
// or a capped build of either) that the environment variable names, and answers its engine.
import {createRequire} from 'node:module';
import path from 'node:path';

const requireScript = createRequire(import.meta.url);

export function engineAt(variable) {
  const where = process.env[variable];
  if (!where) throw new Error(variable + ' must name the engine to test');
  return requireScript(path.resolve(where))();
}
