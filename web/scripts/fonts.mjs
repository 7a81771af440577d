// Puts the static Inter faces the PDF export draws with (from the @expo-google-fonts/inter package,
// SIL Open Font License) at public/fonts, where the pages load them from.
import { copyFileSync, existsSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const FACES = {
  'Inter-Regular.ttf': '400Regular/Inter_400Regular.ttf',
  'Inter-SemiBold.ttf': '600SemiBold/Inter_600SemiBold.ttf',
  'Inter-Bold.ttf': '700Bold/Inter_700Bold.ttf',
  'Inter-OFL.txt': 'LICENSE_FONT',
};

/** Copies what is missing or changed; quiet when the package is not installed yet. */
export function placeInterFonts(dir = webDir) {
  const from = path.join(dir, 'node_modules/@expo-google-fonts/inter');
  if (!existsSync(from)) return false;
  const to = path.join(dir, 'public/fonts');
  mkdirSync(to, { recursive: true });
  for (const [name, source] of Object.entries(FACES)) {
    const src = path.join(from, source);
    const dst = path.join(to, name);
    if (!existsSync(dst) || !readFileSync(dst).equals(readFileSync(src))) copyFileSync(src, dst);
  }
  return true;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) placeInterFonts();
