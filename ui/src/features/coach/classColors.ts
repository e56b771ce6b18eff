import { GAME_CLASS_COLORS } from "@/kit/game-class-colors";

// A class colour looked up by the class name in any letter case ("DemonHunter").
export function classColor(className: string | undefined): string | undefined {
  return className === undefined ? undefined : GAME_CLASS_COLORS[className.toUpperCase()];
}
