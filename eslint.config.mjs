// eslint's settings for our JavaScript: the recommended rules, a few of our own, and the globals
// each kind of file runs with. Formatting is prettier's (.prettierrc), so no layout rules here.
import js from '@eslint/js';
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
    },
  },
  // Scripts of the page, loaded by index.html in order (engine.js, derive.js, chart.js, page.js) or started
  // as its Web Worker; derive.js is also required by its node tests.
  {
    files: ['web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        ...globals.worker,
        FlowshopEngine: 'readonly',
        module: 'readonly',
      },
    },
  },
  // What derive.js defines, for the chart and the page that follow it, and what chart.js defines,
  // for the page.
  {
    files: ['web/chart.js'],
    languageOptions: {globals: {TickStep: 'readonly'}},
  },
  {
    files: ['web/page.js'],
    languageOptions: {
      globals: {
        Derive: 'readonly',
        LineNotes: 'readonly',
        TickStep: 'readonly',
        GanttChart: 'readonly',
        Machines: 'readonly',
      },
    },
  },
  // Tests in CommonJS run by node --test.
  {
    files: ['tests/**/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
  // Command lines, benchmarks and tests run by node.
  {
    files: ['**/*.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.node},
  },
  // A library for emscripten: its functions are copied into the engine's loader and use its names.
  {
    files: ['src/run/platform_web.js'],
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
        UTF8ToString: 'readonly',
      },
    },
  },
];
