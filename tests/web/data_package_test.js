// The page's data package gives the game the very bytes of its data files:
// the built site's package, unpacked by the page's own code (data_package.js),
// is held to the files it was packed from, byte for byte.
//   node data_package_test.js PACKAGE DATA_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const unpack = require(path.join(__dirname, '..', '..', 'web', 'data_package.js')).unpack;

async function main() {
  const [packed, dataDir] = process.argv.slice(2);
  const bytes = fs.readFileSync(packed);
  const files = await unpack(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
  const failures = [];
  for (const file of files) {
    const original = fs.readFileSync(path.join(dataDir, file.path));
    if (Buffer.compare(original, Buffer.from(file.bytes)) !== 0) failures.push(file.path + ' differs');
  }
  const sounds = files.filter((file) => file.path.endsWith('.wav')).length;
  if (sounds === 0) failures.push('no sounds in the package');
  for (const folder of ['images', 'sounds', 'OCRAEXT_14', 'Arial_22']) {
    for (const name of fs.readdirSync(path.join(dataDir, folder))) {
      if (!files.some((file) => file.path === folder + '/' + name)) failures.push(folder + '/' + name + ' not packed');
    }
  }
  // A package cut short is refused, not read as shorter files.
  const cut = bytes.subarray(0, bytes.length - 1000);
  const refused = await unpack(cut.buffer.slice(cut.byteOffset, cut.byteOffset + cut.length)).then(() => false, () => true);
  if (!refused) failures.push('a package cut short was read');
  if (failures.length) {
    console.log('FAILED: ' + failures.join('; '));
    process.exit(1);
  }
  console.log(files.length + ' files, ' + sounds + ' sounds restored byte for byte');
}

main().catch((error) => { console.log('FAILED: ' + error.stack); process.exit(1); });
