import { AlertTriangle, Users } from "lucide-react";
import { Card } from "@/kit/card";
import { EmptyState } from "@/kit/empty-state";
import { ClassPill, RolePill } from "@/features/scout/ClassRolePills";
import { classLook, textField } from "@/features/scout/scoutHelpers";
import type { ScoreEntry } from "@/features/scout/scoutHelpers";
import type { ScoutGroupMember } from "@/native/records";
import { clockTime } from "@/shared/clockTime";

const roleLabel = (role: string) =>
  role === "DAMAGER" ? "Damage" : role.charAt(0).toUpperCase() + role.slice(1).toLowerCase();

export function GroupRoster({ members }: { members: ScoutGroupMember[] }) {
  if (members.length === 0) {
    return (
      <EmptyState
        icon={<Users />}
        title="No roster snapshot"
        description="The snapshot exported from the Quillmarrow companion addon will include your current group/raid roster."
      />
    );
  }
  return (
    <Card size="sm" className="gap-0 py-0" data-testid="group-roster">
      {members.map((member, index) => (
        <div
          key={`${member.fullName}-${index}`}
          className="flex items-center gap-2 border-t px-3 py-1.5 text-sm first:border-t-0"
        >
          <ClassPill classToken={member.classFile} />
          <RolePill role={member.role} />
          <span style={{ color: classLook(member.classFile).color }}>{member.fullName}</span>
          <span className="ml-auto text-[var(--text-secondary)]">{roleLabel(member.role)}</span>
        </div>
      ))}
    </Card>
  );
}

function localClock(value: string | undefined): string {
  const date = new Date(value ?? "");
  return Number.isNaN(date.getTime()) ? "" : clockTime(date);
}

export function ScoreErrorList({ errors }: { errors: ScoreEntry[] }) {
  if (errors.length === 0) {
    return (
      <EmptyState
        icon={<AlertTriangle />}
        title="No API errors"
        description="Warcraft Logs and Raider.IO are responding cleanly."
      />
    );
  }
  return (
    <Card size="sm" className="gap-0 py-0" data-testid="score-errors">
      {errors.map((entry, index) => (
        <div
          key={`${textField(entry, "key") ?? ""}-${index}`}
          className="flex flex-wrap items-center gap-3 border-t px-3 py-1.5 text-sm first:border-t-0"
        >
          <span className="font-medium">Warcraft Logs</span>
          <span className="mono">{textField(entry, "key")}</span>
          <span className="text-[var(--text-secondary)]">{textField(entry, "errorDetail")}</span>
          <span className="ml-auto mono text-xs">{localClock(textField(entry, "updatedAt"))}</span>
        </div>
      ))}
    </Card>
  );
}
