// The small inline markup of coach texts, read left to right; nothing nests and nothing else is interpreted.
export type InlinePiece =
  | { kind: "text"; text: string }
  | { kind: "class"; text: string; className: string }
  | { kind: "ability" | "time" | "damage" | "bold" | "highlight" | "code" | "emphasis"; text: string }
  | { kind: "link"; text: string; url: string };

type Rule = { pattern: RegExp; piece: (match: RegExpExecArray) => InlinePiece };

const RULES: Rule[] = [
  {
    pattern: /::?class\[([^\]]+)\]\{([a-z]+)\}/iy,
    piece: (m) => ({ kind: "class", text: m[1]!, className: m[2]!.toLowerCase() }),
  },
  { pattern: /::?ability\[([^\]]+)\]/y, piece: (m) => ({ kind: "ability", text: m[1]! }) },
  { pattern: /::?time\[([^\]]+)\]/y, piece: (m) => ({ kind: "time", text: m[1]! }) },
  { pattern: /::?dmg\[([^\]]+)\]/y, piece: (m) => ({ kind: "damage", text: m[1]! }) },
  { pattern: /\*\*([^*]+)\*\*/y, piece: (m) => ({ kind: "bold", text: m[1]! }) },
  { pattern: /==([^=]+)==/y, piece: (m) => ({ kind: "highlight", text: m[1]! }) },
  { pattern: /`([^`]+)`/y, piece: (m) => ({ kind: "code", text: m[1]! }) },
  { pattern: /\[([^\]]+)\]\(([^)]+)\)/y, piece: (m) => ({ kind: "link", text: m[1]!, url: m[2]! }) },
  { pattern: /\*([^*\s][^*]*)\*/y, piece: (m) => ({ kind: "emphasis", text: m[1]! }) },
];

function matchAt(text: string, position: number): { piece: InlinePiece; end: number } | null {
  for (const rule of RULES) {
    rule.pattern.lastIndex = position;
    const match = rule.pattern.exec(text);
    if (match) return { piece: rule.piece(match), end: position + match[0].length };
  }
  return null;
}

export function parseInlineMarkup(text: string): InlinePiece[] {
  const pieces: InlinePiece[] = [];
  let plain = "";
  let position = 0;
  while (position < text.length) {
    const found = matchAt(text, position);
    if (!found) {
      plain += text[position];
      position += 1;
      continue;
    }
    if (plain) pieces.push({ kind: "text", text: plain });
    plain = "";
    pieces.push(found.piece);
    position = found.end;
  }
  if (plain) pieces.push({ kind: "text", text: plain });
  return pieces;
}
