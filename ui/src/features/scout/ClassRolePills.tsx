import { HeartPulse, Shield, Swords } from "lucide-react";
import { textColorOn } from "@/kit/contrast";
import { classLook } from "@/features/scout/scoutHelpers";

export function ClassPill({ classToken }: { classToken: string }) {
  const look = classLook(classToken);
  return (
    <span
      data-class-pill={look.label}
      className="mono rounded px-1 text-[10px] font-semibold"
      style={{ backgroundColor: look.color, color: textColorOn(look.color) }}
    >
      {look.label}
    </span>
  );
}

const ROLE_ICONS = { TANK: Shield, HEALER: HeartPulse, DAMAGER: Swords } as const;

export function RolePill({ role }: { role: string }) {
  const Icon = ROLE_ICONS[role as keyof typeof ROLE_ICONS];
  return (
    <span
      data-role-pill={role}
      aria-label={role}
      title={role}
      className="inline-flex size-5 items-center justify-center rounded border"
    >
      {Icon ? <Icon className="size-3" /> : "?"}
    </span>
  );
}
