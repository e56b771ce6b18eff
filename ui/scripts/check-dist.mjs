// Fails the build unless the output holds exactly the files the embedded table serves, and the
// page its prerendered views.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";

const outDir = process.env.QM_UI_OUT_DIR ?? "dist";

const expected = [
  ["page", /^index\.html$/],
  ["page entry", /^assets\/index-[\w-]{6,}\.js$/],
  ["coach script", /^assets\/CoachView-[\w-]{6,}\.js$/],
  ["app script", /^assets\/mountPage-[\w-]{6,}\.js$/],
  ["stylesheet", /^assets\/[\w-]+-[\w-]{6,}\.css$/],
  ["Inter Regular", /^assets\/inter-latin-400-normal-[\w-]{6,}\.woff2$/],
  ["Inter Medium", /^assets\/inter-latin-500-normal-[\w-]{6,}\.woff2$/],
  ["Inter SemiBold", /^assets\/inter-latin-600-normal-[\w-]{6,}\.woff2$/],
  ["Inter Bold", /^assets\/inter-latin-700-normal-[\w-]{6,}\.woff2$/],
  ["Geist latin", /^assets\/geist-latin-wght-normal-[\w-]{6,}\.woff2$/],
  ["Geist latin-ext", /^assets\/geist-latin-ext-wght-normal-[\w-]{6,}\.woff2$/],
  ["Geist cyrillic", /^assets\/geist-cyrillic-wght-normal-[\w-]{6,}\.woff2$/],
  ["IBM Plex Mono Medium", /^assets\/ibm-plex-mono-latin-500-normal-[\w-]{6,}\.woff$/],
  ["IBM Plex Mono SemiBold", /^assets\/ibm-plex-mono-latin-600-normal-[\w-]{6,}\.woff$/],
  ["round logo", /^quill-logo-circle\.png$/],
  ["round logo, hashed", /^assets\/quill-logo-circle-[\w-]{6,}\.png$/],
  ["square logo", /^assets\/quill-logo-square-[\w-]{6,}\.png$/],
];

function listFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? listFiles(path) : [relative(outDir, path).split("\\").join("/")];
  });
}

const files = listFiles(outDir);
const problems = [];
for (const [what, pattern] of expected) {
  const matches = files.filter((file) => pattern.test(file));
  if (matches.length !== 1)
    problems.push(`${what}: expected one file, found ${matches.length} (${matches.join(", ")})`);
}
const unexpected = files.filter((file) => !expected.some(([, pattern]) => pattern.test(file)));
if (unexpected.length) problems.push(`unexpected files: ${unexpected.join(", ")}`);
if (
  files.includes("index.html") &&
  !readFileSync(join(outDir, "index.html"), "utf8").includes("<template data-prerendered=")
)
  problems.push("index.html: no prerendered view (scripts/write-prerendered-views.mjs)");

if (problems.length) {
  console.error(`check-dist: ${outDir} is not the embedded table's shape:\n  ${problems.join("\n  ")}`);
  process.exit(1);
}
console.log(`check-dist: ${files.length} files, as expected`);
