import { useState, type ReactNode } from "react";
import { Button } from "@/kit/button";
import { Spinner } from "@/kit/spinner";

type AsyncActionButtonProps = {
  icon: ReactNode;
  label: string;
  busyLabel?: string;
  action: () => Promise<unknown> | unknown;
  className?: string;
};

export function AsyncActionButton({ icon, label, busyLabel, action, className }: AsyncActionButtonProps) {
  const [running, setRunning] = useState(false);
  const run = async () => {
    if (running) return;
    setRunning(true);
    try {
      await action();
    } catch {
      // The action reports its own failure; the button only returns to idle.
    } finally {
      setRunning(false);
    }
  };
  return (
    <Button size="lg" className={className} disabled={running} onClick={run}>
      {running ? <Spinner /> : icon}
      {running ? (busyLabel ?? `${label}…`) : label}
    </Button>
  );
}
