import { ChevronDown } from "lucide-react";
import type { Choice } from "@/features/coach/askOptions";
import { Button } from "@/kit/button";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "@/kit/dropdown-menu";

type ChoiceMenuProps<T extends string> = {
  label: string;
  value: T;
  choices: Choice<T>[];
  onChange: (value: T) => void;
};

// A drop-down showing the current choice; its list gives each option with its note.
export function ChoiceMenu<T extends string>({ label, value, choices, onChange }: ChoiceMenuProps<T>) {
  const current = choices.find((choice) => choice.value === value) ?? choices[0]!;
  return (
    <div className="flex flex-col gap-1">
      <span className="coach-eyebrow">{label}</span>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="outline" size="sm" aria-label={`${label}: ${current.label}`}>
            {current.label} <ChevronDown />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent>
          {choices.map((choice) => (
            <DropdownMenuItem
              key={choice.value}
              onSelect={() => onChange(choice.value)}
              className="flex-col items-start gap-0"
            >
              <span>{choice.label}</span>
              {choice.note && <span className="coach-muted text-xs">{choice.note}</span>}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}
