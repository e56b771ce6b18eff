import { Download, ExternalLink } from "lucide-react";
import { Button } from "@/kit/button";
import { cn } from "@/kit/cn";
import { actionLabel, type PackageAction } from "@/kit/labels";
import { ActionTarget } from "@/kit/action-target";
import { Spinner } from "@/kit/spinner";

type PackageActionButtonProps = {
  // What the action works on, named after the visible label for a screen reader: a list of rows then
  // reads "Install Deadly Boss Mods", "Install WeakAuras", never "Install" each time.
  target: string;
  kind?: string | null;
  action: PackageAction;
  external?: boolean;
  installing?: boolean;
  disabled?: boolean;
  compact?: boolean;
  onClick?: () => void;
};

export function PackageActionButton({
  target,
  kind,
  action,
  external = false,
  installing = false,
  disabled = false,
  compact = false,
  onClick,
}: PackageActionButtonProps) {
  const label = installing ? "..." : external ? "Open" : actionLabel(kind, action);
  const icon = installing ? <Spinner /> : external ? <ExternalLink /> : <Download />;
  return (
    <Button
      variant={external ? "outline" : "default"}
      size={compact ? "sm" : "default"}
      className={cn(compact ? "min-w-20" : "min-w-24")}
      disabled={disabled || installing}
      onClick={onClick}
    >
      {icon}
      {label}
      <ActionTarget text={target} />
    </Button>
  );
}
