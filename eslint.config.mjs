// eslint's settings for our JavaScript: the recommended rules, a few of our own, and the globals
// each kind of file runs with. Formatting is prettier's (.prettierrc), so no layout rules here.
import js from '@eslint/js';
import importX from 'eslint-plugin-import-x';
import globals from 'globals';

export default [
  {ignores: ['build/', 'node_modules/']},
  js.configs.recommended,
  {
    rules: {
      eqeqeq: 'error',
      'prefer-const': 'error',
      // An empty catch is how our code says that a failure there changes nothing.
      'no-empty': ['error', {allowEmptyCatch: true}],
      'no-unused-vars': ['error', {args: 'after-used', caughtErrors: 'none'}],
      // JavaScript's own names: camelCase (UpperCamelCase for a constructor or class, which new-cap
      // holds to `new`), and no name that hides another, the language's and the host's globals
      // (Number, File, Event, name, status...) included.
      camelcase: ['error', {properties: 'always'}],
      'new-cap': 'error',
      // camelcase allows a capital first letter; we have no constructor or class of our own, so every
      // name we declare starts in lower case.
      'id-match': ['error', '^[a-z][A-Za-z0-9]*$', {onlyDeclarations: true, properties: false}],
      'no-shadow': ['error', {builtinGlobals: true, hoist: 'all'}],
    },
  },
  // The page's ES modules (web/src), bundled by esbuild into one script a thread: the page's
  // (main.js) and its workers' (engine/*-worker.js). Their imports hold no cycle. The engine's
  // global (flowshopEngine) and the workers' kept code (flowshopWorkers) are reached through self.
  {
    files: ['web/src/**/*.js'],
    plugins: {'import-x': importX},
    languageOptions: {sourceType: 'module', globals: {...globals.browser, ...globals.worker}},
    rules: {'import-x/no-cycle': 'error'},
  },
  // The service worker, a classic script of its own.
  {
    files: ['web/sw.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  // The page's ES modules, bundled by esbuild; their node tests import them too.
  {
    files: ['web/src/**/*.js'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  // Tests in CommonJS run by node --test.
  {
    files: ['tests/**/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
  // Loaded into the page by the browser scenarios: a script of the page's kind, which they call.
  {
    files: ['tests/web/contrast.js'],
    languageOptions: {sourceType: 'script', globals: globals.browser},
  },
  // Command lines, benchmarks and tests run by node.
  {
    files: ['**/*.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.node},
  },
  // A library for emscripten: its functions are copied into the engine's loader and use its names.
  // Its keys are the names the C++ calls (HostOpen...) and emscripten's own, which keep their
  // underscores.
  {
    files: ['src/io/platform_web.js'],
    rules: {
      camelcase: ['error', {properties: 'always', allow: ['^emscripten_return_address(__deps)?$']}],
      'new-cap': ['error', {capIsNewExceptions: ['UTF8ToString']}],
    },
    languageOptions: {
      sourceType: 'script',
      globals: {
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        Module: 'readonly',
        HEAP8: 'readonly',
        HEAP32: 'readonly',
        HEAPU32: 'readonly',
        HEAPU8: 'readonly',
        HEAPF64: 'readonly',
        UTF8ToString: 'readonly',
      },
    },
  },
];
