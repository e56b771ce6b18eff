import { ClipboardList, ExternalLink as ExternalLinkIcon, RefreshCw, Search, Trash2, Users } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import { Badge } from "@/kit/badge";
import { Button } from "@/kit/button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/card";
import { cn } from "@/kit/cn";
import { EmptyState } from "@/kit/empty-state";
import { PageHeader } from "@/kit/page-header";
import { safeExternalUrl } from "@/kit/safe-link";
import { StatusBadge } from "@/kit/status";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "@/kit/table";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import {
  ATTENDANCE_CHOICES,
  availableIds,
  chooseEvent,
  eventOptionText,
  loadedStatus,
  raiderName,
  rosterCounts,
  rosterOf,
  scoutHandoffSnapshot,
  signupClassColor,
  signupClassName,
} from "@/features/raid-signups/roster";
import { SIGNUP_PAGE_ADDRESS, SIGNUP_PAGE_URL } from "@/features/raid-signups/signupPage";
import type { RaidSignup, RaidSignupList } from "@/native/records";
import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";

type RaidSignupsViewProps = {
  setStatus: (text: string) => void;
  // Whether the viewer's tier reaches Recruit Scout.
  canScout: boolean;
  onLaunchScout: (snapshot: ApplicantSnapshot, sessionId: string) => void;
};

export function RaidSignupsView({ setStatus, canScout, onLaunchScout }: RaidSignupsViewProps) {
  const [list, setList] = useState<RaidSignupList | null>(null);
  const [eventId, setEventId] = useState("");
  const [selection, setSelection] = useState<Set<string>>(() => new Set());
  const [loading, setLoading] = useState(true);
  const [busyId, setBusyId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const officer = list?.officer === true;
  const scoutActions = officer && canScout;
  const roster = useMemo(() => rosterOf(list, eventId), [list, eventId]);
  const selectedRoster = useMemo(() => roster.filter((signup) => selection.has(signup.id)), [roster, selection]);
  const counts = rosterCounts(roster);
  const chosenEvent = list?.events.find((event) => event.id === eventId);

  const load = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      const next = await ipcApi.raidSignups();
      setList(next);
      setEventId((current) => chooseEvent(current, next.events));
      const ids = new Set(next.signups.map((signup) => signup.id));
      setSelection((current) => new Set([...current].filter((id) => ids.has(id))));
      setStatus(loadedStatus(next.totals.total));
    } catch (failure) {
      const text = errorText(failure);
      setError(text);
      setStatus(`Failed to load raid signups: ${text}`);
    } finally {
      setLoading(false);
    }
  }, [setStatus]);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- on mount it is loading already; the rest follows the answer
    void load();
  }, [load]);

  const markAttendance = async (signup: RaidSignup, attendance: string) => {
    setBusyId(signup.id);
    try {
      const updated = await ipcApi.raidSignupMarkAttendance(signup.id, attendance);
      setList(
        (current) =>
          current && { ...current, signups: current.signups.map((each) => (each.id === updated.id ? updated : each)) },
      );
      setStatus(`${updated.characterName} marked ${attendance}.`);
    } catch (failure) {
      const text = errorText(failure);
      setError(text);
      setStatus(`Attendance update failed: ${text}`);
    } finally {
      setBusyId(null);
    }
  };

  const remove = async (signup: RaidSignup) => {
    setBusyId(signup.id);
    try {
      await ipcApi.raidSignupDelete(signup.id);
      setList((current) => current && { ...current, signups: current.signups.filter((each) => each.id !== signup.id) });
      setSelection((current) => new Set([...current].filter((id) => id !== signup.id)));
      setStatus(`${signup.characterName} removed from raid signups.`);
    } catch (failure) {
      const text = errorText(failure);
      setError(text);
      setStatus(`Delete failed: ${text}`);
    } finally {
      setBusyId(null);
    }
  };

  const sendToScout = (signups: RaidSignup[]) => {
    const result = scoutHandoffSnapshot(signups);
    if ("refusal" in result) {
      setError(result.refusal);
      setStatus(result.refusal);
      return;
    }
    setError(null);
    onLaunchScout(result.snapshot, result.snapshot.sessionId);
  };

  const toggle = (id: string, on: boolean) =>
    setSelection((current) => {
      const next = new Set(current);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });

  const countCards: [string, number][] = [
    ["Total", counts.total],
    ["Available", counts.available],
    ["Tentative", counts.tentative],
    ...(officer
      ? ([
          ["Present", counts.present],
          ["Bench", counts.bench],
        ] as [string, number][])
      : []),
  ];

  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader
        eyebrow={officer ? "Officer sheet" : "Signup sheet"}
        title="Raid Signups"
        tourTarget="raid-signups-header"
        description={`Public signups from ${SIGNUP_PAGE_ADDRESS}${
          officer
            ? ". Mark attendance here, then send the selected roster into Recruit Scout."
            : ". Everyone can see who has signed up; officer actions stay hidden."
        }`}
        actions={
          <>
            <Button variant="outline" onClick={() => void load()} disabled={loading}>
              <RefreshCw className={cn(loading && "animate-spin")} />
              Refresh
            </Button>
            {scoutActions && (
              <>
                <Button
                  variant="outline"
                  onClick={() => setSelection(availableIds(roster))}
                  disabled={roster.length === 0}
                >
                  <Users />
                  Select available
                </Button>
                <Button onClick={() => sendToScout(selectedRoster)} disabled={selectedRoster.length === 0}>
                  <Search />
                  {`Recruit Scout (${selectedRoster.length})`}
                </Button>
              </>
            )}
          </>
        }
      />

      {error !== null && (
        <Card size="sm" role="alert" className="border-destructive bg-destructive/10 text-destructive">
          <CardContent>{error}</CardContent>
        </Card>
      )}

      <div className="grid grid-cols-5 gap-3 [@media(max-width:980px)]:grid-cols-2" data-testid="signup-counts">
        {countCards.map(([label, value]) => (
          <Card key={label} size="sm">
            <CardContent className="flex flex-col gap-1">
              <span className="eyebrow">{label}</span>
              <span className="h3" data-count={label}>
                {value}
              </span>
            </CardContent>
          </Card>
        ))}
      </div>

      <Card>
        <CardHeader>
          <CardTitle>{chosenEvent?.label || list?.raidLabel || "Main raid"}</CardTitle>
          <CardDescription>
            {officer
              ? "Pick a raid date, mark attendance, and choose who gets scored together."
              : "Pick a raid date to see the public signup roster."}
          </CardDescription>
          {list !== null && list.events.length > 0 && (
            <select
              aria-label="Raid date"
              className="mt-2 h-8 w-fit rounded-md border bg-transparent px-2 text-sm"
              value={eventId}
              onChange={(event) => {
                setEventId(event.target.value);
                setSelection(new Set());
              }}
            >
              {list.events.map((event) => (
                <option key={event.id} value={event.id}>
                  {eventOptionText(event)}
                </option>
              ))}
            </select>
          )}
        </CardHeader>
        <CardContent>
          {roster.length === 0 ? (
            loading ? (
              <EmptyState icon={<RefreshCw />} title="Loading signups…" />
            ) : (
              <EmptyState
                icon={<ClipboardList />}
                title="No signups yet"
                description={`Post ${SIGNUP_PAGE_URL} in Discord and raiders will appear here.`}
              />
            )
          ) : (
            <Table>
              <TableHeader>
                <TableRow>
                  {scoutActions && <TableHead>Scout</TableHead>}
                  <TableHead>{officer ? "Discord" : "Raider"}</TableHead>
                  {officer && <TableHead>Warcraft Logs</TableHead>}
                  <TableHead>Character</TableHead>
                  <TableHead>Status</TableHead>
                  {officer && <TableHead>Attendance</TableHead>}
                  {officer && <TableHead>Note</TableHead>}
                  {officer && <TableHead className="text-right">Actions</TableHead>}
                </TableRow>
              </TableHeader>
              <TableBody>
                {roster.map((signup) => (
                  <SignupRow
                    key={signup.id}
                    signup={signup}
                    officer={officer}
                    scoutActions={scoutActions}
                    selected={selection.has(signup.id)}
                    busy={busyId === signup.id}
                    onToggle={(on) => toggle(signup.id, on)}
                    onAttendance={(value) => void markAttendance(signup, value)}
                    onDelete={() => void remove(signup)}
                    onScout={() => sendToScout([signup])}
                  />
                ))}
              </TableBody>
            </Table>
          )}
        </CardContent>
      </Card>
    </div>
  );
}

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

function SignupRow({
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
        <div className="font-medium">{name}</div>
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
          <div className="mono text-xs">{`${signup.characterName}-${signup.realmSlug}`}</div>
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
          <span>{`${signupClassName(signup.classFile)} · ${signup.specName}`}</span>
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
        <TableCell className="max-w-64 whitespace-normal text-[var(--text-secondary)]">{signup.note || "—"}</TableCell>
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
