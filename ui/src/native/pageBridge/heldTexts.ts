// The long texts of recent answers by name (platform/held_texts.hpp), least recently used first:
// long strings, and large arrays and objects, by their JSON text until first used and then by a
// parsed copy that is never given out (it counts twice the text's length); a text a call in flight
// named stays until its answer came.
import { copyParsed, definePlainMember } from "@/native/pageBridge/copyParsed";

export const HELD_TEXT_MARKER = "\u0000held:";
export const HELD_VALUE_MARKER = "\u0000held=";
// Either marker as a held JSON text spells it.
const MARKER_IN_JSON = "\\u0000held";
export const HELD_CHARS_KEPT = 16 * 1024 * 1024;

interface HeldEntry {
  text: string | null;
  parsed?: unknown;
  chars: number;
  pins: number;
}

export class HeldTexts {
  private readonly entries = new Map<string, HeldEntry>();
  private chars = 0;

  constructor(private readonly charsKept = HELD_CHARS_KEPT) {}

  names(): string[] {
    return Array.from(this.entries.keys());
  }

  // A call lists the names it was sent with; their texts stay while it is in flight.
  pin(names: readonly string[], by: 1 | -1): void {
    for (const name of names) this.entries.get(name)!.pins += by;
  }

  keep(texts: Record<string, string>): void {
    for (const name of Object.keys(texts)) {
      if (this.entries.has(name)) continue;
      this.entries.set(name, { text: texts[name], chars: texts[name].length, pins: 0 });
      this.chars += texts[name].length;
    }
  }

  trim(): void {
    for (const [name, entry] of this.entries) {
      if (this.chars <= this.charsKept) return;
      if (entry.pins > 0) continue;
      this.entries.delete(name);
      this.chars -= entry.chars;
    }
  }

  // Puts the held texts back in place, each held array or object as a copy of its own so that no
  // two answers share one.
  restore(value: unknown): unknown {
    if (typeof value === "string") {
      if (value.startsWith(HELD_TEXT_MARKER)) return this.use(value.slice(HELD_TEXT_MARKER.length)).text;
      if (value.startsWith(HELD_VALUE_MARKER))
        return copyParsed(this.parsed(this.use(value.slice(HELD_VALUE_MARKER.length))));
      return value;
    }
    if (value === null || typeof value !== "object") return value;
    const members = value as Record<string, unknown>;
    for (const key of Object.keys(members)) {
      const member = members[key];
      const restored = this.restore(member);
      if (restored !== member) definePlainMember(members, key, restored);
    }
    return value;
  }

  private use(name: string): HeldEntry {
    const entry = this.entries.get(name);
    if (!entry) throw "the answer names a text the page no longer holds";
    this.entries.delete(name);
    this.entries.set(name, entry);
    return entry;
  }

  // A held value is parsed the first time an answer names it, and walked for markers only when
  // its text holds one.
  private parsed(entry: HeldEntry): unknown {
    if (entry.parsed === undefined) {
      const parsed: unknown = JSON.parse(entry.text!);
      entry.parsed = entry.text!.includes(MARKER_IN_JSON) ? this.restore(parsed) : parsed;
      entry.text = null;
      this.chars += entry.chars;
      entry.chars *= 2;
    }
    return entry.parsed;
  }
}
