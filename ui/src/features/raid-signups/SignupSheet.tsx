// The Raid Signups page as the sheet's hook gives it: the counts and the roster of the chosen
// date, and for officers the attendance marks, deletes and the hand-off to Recruit Scout.
import { ClipboardList, RefreshCw, Search, Users } from "lucide-react";
import { useMemo } from "react";
import { Button } from "@/kit/button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/card";
import { cn } from "@/kit/cn";
import { EmptyState } from "@/kit/empty-state";
import { PageHeader } from "@/kit/page-header";
import { Table, TableBody, TableHead, TableHeader, TableRow } from "@/kit/table";
import { availableIds, eventOptionText, rosterCounts, rosterOf } from "@/features/raid-signups/roster";
import { SignupRow } from "@/features/raid-signups/SignupRow";
import { SIGNUP_PAGE_ADDRESS, SIGNUP_PAGE_URL } from "@/features/raid-signups/signupPage";
import type { RaidSignups } from "@/features/raid-signups/useRaidSignups";

type SignupSheetProps = {
  sheet: RaidSignups;
  // Whether the viewer's tier reaches Recruit Scout.
  canScout: boolean;
};

export function SignupSheet({ sheet, canScout }: SignupSheetProps) {
  const { list, eventId, selection, loading, busyId, error } = sheet;
  const officer = list?.officer === true;
  const scoutActions = officer && canScout;
  const roster = useMemo(() => rosterOf(list, eventId), [list, eventId]);
  const selectedRoster = useMemo(() => roster.filter((signup) => selection.has(signup.id)), [roster, selection]);
  const counts = rosterCounts(roster);
  const chosenEvent = list?.events.find((event) => event.id === eventId);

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
            <Button variant="outline" onClick={sheet.refresh} disabled={loading}>
              <RefreshCw className={cn(loading && "animate-spin")} />
              Refresh
            </Button>
            {scoutActions && (
              <>
                <Button
                  variant="outline"
                  onClick={() => sheet.select(availableIds(roster))}
                  disabled={roster.length === 0}
                >
                  <Users />
                  Select available
                </Button>
                <Button onClick={() => sheet.sendToScout(selectedRoster)} disabled={selectedRoster.length === 0}>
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
              onChange={(event) => sheet.chooseDate(event.target.value)}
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
                    onToggle={(on) => sheet.toggle(signup.id, on)}
                    onAttendance={(value) => sheet.markAttendance(signup, value)}
                    onDelete={() => sheet.remove(signup)}
                    onScout={() => sheet.sendToScout([signup])}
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
