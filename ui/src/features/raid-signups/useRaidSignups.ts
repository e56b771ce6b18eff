// Raid Signups' sheet: the list the service answers, the chosen raid date, the officer's
// selection, the sign-up a call runs for, and the calls that load the list, mark attendance and
// delete a sign-up; and the hand-off of chosen sign-ups to Recruit Scout.
import { useCallback, useEffect, useState } from "react";
import { errorText } from "@/native/bridge";
import { ipcApi } from "@/native/ipcApi";
import type { RaidSignup, RaidSignupList } from "@/native/records";
import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { chooseEvent, loadedStatus, scoutHandoffSnapshot } from "@/features/raid-signups/roster";
import { isolate } from "@/kit/isolate";

type RaidSignupsDeps = {
  setStatus: (text: string) => void;
  onLaunchScout: (snapshot: ApplicantSnapshot, sessionId: string) => void;
};

export type RaidSignups = ReturnType<typeof useRaidSignups>;

const without = (ids: ReadonlySet<string>, keep: (id: string) => boolean) => new Set([...ids].filter(keep));

export function useRaidSignups({ setStatus, onLaunchScout }: RaidSignupsDeps) {
  const [list, setList] = useState<RaidSignupList | null>(null);
  const [eventId, setEventId] = useState("");
  const [selection, setSelection] = useState<ReadonlySet<string>>(() => new Set());
  const [loading, setLoading] = useState(true);
  const [busyId, setBusyId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const load = useCallback(async () => {
    setLoading(true);
    setError(null);
    try {
      const next = await ipcApi.raidSignups();
      setList(next);
      setEventId((current) => chooseEvent(current, next.events));
      const ids = new Set(next.signups.map((signup) => signup.id));
      setSelection((current) => without(current, (id) => ids.has(id)));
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
      setStatus(`${isolate(updated.characterName)} marked ${attendance}.`);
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
      setSelection((current) => without(current, (id) => id !== signup.id));
      setStatus(`${isolate(signup.characterName)} removed from raid signups.`);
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
    setSelection((current) => (on ? new Set([...current, id]) : without(current, (each) => each !== id)));

  // Another date shows another roster: nothing stays selected.
  const chooseDate = (id: string) => {
    setEventId(id);
    setSelection(new Set());
  };

  return {
    list,
    eventId,
    selection,
    loading,
    busyId,
    error,
    refresh: () => void load(),
    chooseDate,
    toggle,
    select: setSelection,
    markAttendance: (signup: RaidSignup, attendance: string) => void markAttendance(signup, attendance),
    remove: (signup: RaidSignup) => void remove(signup),
    sendToScout,
  };
}
