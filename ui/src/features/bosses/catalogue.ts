import type { ComponentType } from "react";
import { AverzianBoardCoach } from "@/features/bosses/AverzianBoardCoach";

export interface BossTool {
  id: string;
  name: string;
  summary: string;
  status: "live" | "planned";
  component: ComponentType;
}

export interface Boss {
  id: string;
  name: string;
  raid: string;
  roleTags: string[];
  tools: BossTool[];
}

export const BOSS_CATALOGUE: Boss[] = [
  {
    id: "imperator-averzian",
    name: "Imperator Averzian",
    raid: "The Voidspire",
    roleTags: ["MYTHIC", "TANK / HEAL"],
    tools: [
      {
        id: "board-coach",
        name: "Board Coach",
        summary: "3x3 board recommender for tanks and raid leaders.",
        status: "live",
        component: AverzianBoardCoach,
      },
    ],
  },
];
