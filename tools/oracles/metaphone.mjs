// Prints the primary Double Metaphone key of every line of the file named as argument, one per
// line: the reference the register's own keys are compared with.
import {readFileSync} from 'node:fs';
import {doubleMetaphone} from 'double-metaphone';

const lines = readFileSync(process.argv[2], 'utf8').split('\n');
if (lines.length && lines[lines.length - 1] === '') lines.pop();
process.stdout.write(lines.map((w) => doubleMetaphone(w)[0]).join('\n') + '\n');
