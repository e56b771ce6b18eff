// One sign-up of the roster table; officers also see the Discord id, the profile link, the
// attendance mark, the note and the row's actions.
import { ExternalLink as ExternalLinkIcon, Search, Trash2 } from "lucide-react";
import { Badge } from "@/kit/badge";
import { Button } from "@/kit/button";
import { safeExternalUrl } from "@/kit/safe-link";
import { StatusBadge } from "@/kit/status";
import { TableCell, TableRow } from "@/kit/table";
import { TruncatedText } from "@/kit/truncated-text";
import { ATTENDANCE_CHOICES, raiderName, signupClassColor, signupClassName } from "@/features/raid-signups/roster";
import type { RaidSignup } from "@/native/records";
import { isolate } from "@/kit/isolate";

type SignupRowProps = {
  signup: RaidSignup;
  officer: boolean;
  scoutActions: boolean;
  selected: boolean;
  busy: boolean;
  onToggle: (on: boolean) => void;
  onAttendance: (value: string) => void;
  onDelete: () => void;
  onScout: () => void;
};

export function SignupRow({
  signup,
  officer,
  scoutActions,
  selected,
  busy,
  onToggle,
  onAttendance,
  onDelete,
  onScout,
}: SignupRowProps) {
  const name = raiderName(signup);
  const profile = safeExternalUrl(signup.warcraftLogsUrl);
  return (
    <TableRow data-signup={signup.id}>
      {scoutActions && (
        <TableCell>
          <input
            type="checkbox"
            aria-label={`Select ${name}`}
            checked={selected}
            onChange={(event) => onToggle(event.target.checked)}
          />
        </TableCell>
      )}
      <TableCell>
        <TruncatedText text={name} className="max-w-48 font-medium" />
        {officer && <div className="mono text-xs">{signup.discordId || "—"}</div>}
      </TableCell>
      {officer && (
        <TableCell>
          {signup.warcraftLogsUrl === "" ? (
            "—"
          ) : profile ? (
            <a
              href={profile}
              target="_blank"
              rel="noreferrer noopener"
              referrerPolicy="no-referrer"
              className="inline-flex items-center gap-1"
            >
              Profile
              <ExternalLinkIcon className="size-3" />
            </a>
          ) : (
            <span>Profile</span>
          )}
          <div className="mono text-xs">{`${isolate(signup.characterName)}-${isolate(signup.realmSlug)}`}</div>
        </TableCell>
      )}
      <TableCell>
        <div className="flex items-center gap-1.5">
          <span
            aria-hidden="true"
            data-class-dot={signup.classFile}
            className="inline-block size-2 rounded-full"
            style={{ backgroundColor: signupClassColor(signup.classFile) }}
          />
          <span>{`${signupClassName(signup.classFile)} · ${isolate(signup.specName)}`}</span>
        </div>
        <div className="mono text-xs">{signup.role}</div>
      </TableCell>
      <TableCell>
        {signup.availability === "absent" ? (
          <Badge variant="destructive">Absent</Badge>
        ) : signup.availability === "tentative" ? (
          <Badge variant="outline">Tentative</Badge>
        ) : (
          <StatusBadge kind="ready" text="Available" />
        )}
      </TableCell>
      {officer && (
        <TableCell>
          <select
            aria-label={`Attendance for ${name}`}
            className="h-7 rounded-md border bg-transparent px-1.5 text-sm"
            value={signup.attendance}
            disabled={busy}
            onChange={(event) => onAttendance(event.target.value)}
          >
            {ATTENDANCE_CHOICES.map((choice) => (
              <option key={choice.value} value={choice.value}>
                {choice.label}
              </option>
            ))}
          </select>
        </TableCell>
      )}
      {officer && (
        // Two lines at most, never squeezed to a word a line; the whole note shows on hover and focus.
        <TableCell className="min-w-40 max-w-64 whitespace-normal text-[var(--text-secondary)]" data-note>
          <TruncatedText text={signup.note || "—"} lines={2} />
        </TableCell>
      )}
      {officer && (
        <TableCell className="text-right">
          <div className="flex justify-end gap-1">
            {scoutActions && (
              <Button size="sm" variant="outline" onClick={onScout}>
                <Search />
                Scout
              </Button>
            )}
            <Button size="icon-sm" variant="ghost" aria-label={`Delete ${name}`} disabled={busy} onClick={onDelete}>
              <Trash2 />
            </Button>
          </div>
        </TableCell>
      )}
    </TableRow>
  );
}
