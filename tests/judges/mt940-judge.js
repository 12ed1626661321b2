// MT940 check by @centrapay/swift-parser (validation on), installed pinned into the build folder.
// usage: NODE_PATH=<build>/judge-npm/node_modules node mt940-judge.js FILE
// Prints one OK line per statement; exit 0 read and valid, 1 refused, 2 no statement in the file.
const fs = require('fs');
const parser = require('@centrapay/swift-parser');
let statements;
try {
  statements = parser.parse({ type: 'mt940', data: fs.readFileSync(process.argv[2], 'utf8'), validate: true });
} catch (e) {
  console.log('ERROR: ' + ((e && e.message) || e));
  process.exit(1);
}
if (!statements || statements.length === 0) {
  console.log('NO STATEMENTS');
  process.exit(2);
}
for (const s of statements) {
  const tx = s.transactions || [];
  console.log(`OK ref=${s.transactionReference} acct=${s.accountIdentification} ` +
    `open=${s.openingBalance} close=${s.closingBalance} tx=${tx.length} ` +
    `amounts=${tx.map((t) => String(t.amount)).join(',')}`);
}
