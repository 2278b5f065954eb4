// Parses X12 files with npm node-x12 in strict mode, the outside check of the X12 files the
// programs write and of the interchanges netpeer makes.
//
//   node x12check.js FILE...
//
// Prints "FILE: ok" or "FILE: <the parser's complaint>" per file; exits 0 when every file
// parsed, 1 when one did not, 2 when node-x12 cannot be loaded (set NODE_PATH to the
// node_modules folder that holds node-x12; scripts/setup.d/x12.sh installs it).
'use strict';
const fs = require('fs');

let X12Parser;
try {
  ({ X12Parser } = require('node-x12'));
} catch (e) {
  console.log('node-x12 cannot be loaded: ' + e.message);
  process.exit(2);
}

let failed = false;
for (const path of process.argv.slice(2)) {
  try {
    const text = fs.readFileSync(path, 'latin1');
    new X12Parser(true).parse(text);
    console.log(path + ': ok');
  } catch (e) {
    console.log(path + ': ' + e.message);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
