import java.io.PrintStream;
import java.lang.reflect.Method;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;

/** Asks for a second game while one runs, from another thread, and then ends the first. */
public final class SecondGame {
    public static void main(String[] arguments) throws Exception {
        PrintStream out = System.out;
        // The game asks for an advertisement once its main menu is up.
        CompletableFuture<Void> running = new CompletableFuture<>();
        System.setOut(new PrintStream(out, true) {
            @Override
            public void println(String line) {
                super.println(line);
                if (line.equals("ad load")) running.complete(null);
            }
        });
        System.loadLibrary("wordsearch");
        Method play = activityMethod("play");

        CompletableFuture<Object> first = CompletableFuture.supplyAsync(() -> call(play));
        running.get(30, TimeUnit.SECONDS);
        // A refusal is at once; the deadline only keeps a hung game from stalling the test.
        Object second = CompletableFuture.supplyAsync(() -> call(play)).get(10, TimeUnit.SECONDS);
        out.println("second " + second);
        out.println("first still running " + !first.isDone());
        call(activityMethod("quit"));
        out.println("first " + first.get(30, TimeUnit.SECONDS));
    }

    private static Method activityMethod(String name) throws ReflectiveOperationException {
        Method method =
                Class.forName("game.quorvin.plumefarrowen.AppActivity").getDeclaredMethod(name);
        method.setAccessible(true);
        return method;
    }

    private static Object call(Method method) {
        try {
            return method.invoke(null);
        } catch (ReflectiveOperationException failure) {
            throw new IllegalStateException(failure);
        }
    }
}
